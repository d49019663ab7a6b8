// Reads name.txt while the player selection is already on screen: a worker thread reads the file
// and the window's thread takes the names over in batches from a timer, between its other work,
// so that the list is drawn and answers while a file of gigabytes is still being read. Memory
// stays bounded: the reader waits while a few batches are not taken yet, and past
// NameListLimits the rest of the file is not read (a save keeps the lines of the file that the
// list did not read, see SaveNameList).
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/NameFile.h"

// How much of the file the list takes at most: a million names (a list of them takes some
// 400 MB), or 64 MiB of their bytes (a thousand names of the longest kept).
struct NameListLimits {
    size_t names = 1000000;
    uint64_t bytes = 64 << 20;
};

class NameListLoader : public QObject {
    Q_OBJECT
  public:
    // Each runs on the window's thread.
    struct Handlers {
        std::function<void(std::vector<m1::NameLine>&& names)> names;  // the next names, in order
        std::function<void(int percent)> progress;  // how much of the file is read
        std::function<void()> done;                 // every name has been handed over
    };

    NameListLoader(std::unique_ptr<m1::NameFileReader> reader, Handlers handlers, QObject* parent,
                   NameListLimits limits = {});
    ~NameListLoader() override;

    // Ends the reading at once; no handler runs after this.
    void Stop();

  private:
    void Read(m1::NameFileReader& reader);
    // On the worker: queues names, waiting first while enough are queued already.
    void Queue(std::vector<m1::NameLine>&& names);
    // On the window's thread: takes the next batch, if one is there.
    void TakeOver();

    Handlers handlers_;
    NameListLimits limits_;
    QTimer* takeOver_;
    int shownPercent_ = -1;

    std::mutex mutex_;
    std::condition_variable taken_;
    std::deque<std::vector<m1::NameLine>> queued_;  // under mutex_
    bool finished_ = false;                         // under mutex_: nothing more will come
    bool stopping_ = false;                         // under mutex_
    std::atomic<bool> stop_{false};                 // read by the reader between reads
    std::atomic<int> percent_{0};
    std::thread worker_;
};
