// Reads name.txt while the player selection is already on screen: a worker thread reads the file
// and hands the names over in batches on the window's thread, so that a file of gigabytes leaves
// the window usable from the first moment. Memory stays bounded: past NameListLimits the rest
// of the file is not read (a save keeps the lines of the file that the list did not read, see
// SaveNameList).
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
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
    // Runs on the window's thread, unless Stop() came first.
    void Hand(std::function<void()> toWindow);
    // Hands names over, waiting first while the window has enough of them still to add: the
    // reader is much quicker than the list, and must not hold the whole file meanwhile.
    void HandNames(std::vector<m1::NameLine>&& names, bool last);

    Handlers handlers_;
    NameListLimits limits_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable handedOver_;
    int batchesWaiting_ = 0;  // under mutex_
    bool stopped_ = false;    // on the window's thread
    std::thread worker_;
};
