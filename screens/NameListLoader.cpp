#include "screens/NameListLoader.h"

#include <algorithm>

namespace {

// The first names come in a small batch, to be on screen at once; later batches are bigger, as
// the list lays itself out again after each.
constexpr size_t kFirstBatch = 1024;
constexpr size_t kLargestBatch = 65536;
// Names before a line of gigabytes come to the list long before its end.
constexpr uint64_t kQueueAfterBytes = 1 << 20;
constexpr size_t kMostBatchesQueued = 4;
// Right after a batch the next is looked for at once (after the list has laid itself out and
// been drawn, which wait in the event loop as timers and events of their own); while none is
// there, a few times a second, which also keeps the percentage going.
constexpr int kLookAgainMs = 50;

}  // namespace

NameListLoader::NameListLoader(std::unique_ptr<m1::NameFileReader> reader, Handlers handlers,
                               QObject* parent, NameListLimits limits)
    : QObject(parent),
      handlers_(std::move(handlers)),
      limits_(limits),
      takeOver_(new QTimer(this)) {
    connect(takeOver_, &QTimer::timeout, this, &NameListLoader::TakeOver);
    takeOver_->start(0);
    worker_ = std::thread([this, reader = std::move(reader)] { Read(*reader); });
}

NameListLoader::~NameListLoader() {
    Stop();
}

void NameListLoader::Stop() {
    takeOver_->stop();
    stop_ = true;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    taken_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void NameListLoader::TakeOver() {
    std::vector<m1::NameLine> names;
    bool took = false;
    bool last = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!queued_.empty()) {
            names = std::move(queued_.front());
            queued_.pop_front();
            took = true;
        }
        last = finished_ && queued_.empty();
    }
    taken_.notify_all();
    const int percent = percent_;
    if (percent != shownPercent_ && !last) {
        shownPercent_ = percent;
        handlers_.progress(percent);
    }
    if (took) {
        handlers_.names(std::move(names));
    }
    if (last) {
        takeOver_->stop();
        handlers_.done();  // may delete this loader
        return;
    }
    takeOver_->setInterval(took ? 0 : kLookAgainMs);
}

void NameListLoader::Queue(std::vector<m1::NameLine>&& names) {
    std::unique_lock<std::mutex> lock(mutex_);
    taken_.wait(lock, [this] { return queued_.size() < kMostBatchesQueued || stopping_; });
    if (!stopping_ && !names.empty()) {
        queued_.push_back(std::move(names));
    }
}

void NameListLoader::Read(m1::NameFileReader& reader) {
    const uint64_t size = std::max<uint64_t>(reader.FileSize(), 1);
    std::vector<m1::NameLine> batch;
    size_t batchSize = kFirstBatch;
    uint64_t bytesRead = 0;
    uint64_t batchStart = 0;  // the bytes read when the batch began
    const auto queueBatch = [&] {
        Queue(std::move(batch));
        batch.clear();
        batchStart = bytesRead;
    };
    reader.SetKeepReading([&](uint64_t read) {
        bytesRead = read;
        percent_ = static_cast<int>(std::min(read, size) * 100 / size);
        if (!batch.empty() && read - batchStart >= kQueueAfterBytes) {
            queueBatch();
        }
        return !stop_;
    });
    size_t names = 0;
    uint64_t nameBytes = 0;
    m1::NameLine line;
    while (names < limits_.names && nameBytes < limits_.bytes && !stop_ && reader.Next(line)) {
        ++names;
        nameBytes += line.key.bytes.size();
        batch.push_back(std::move(line));
        if (batch.size() == batchSize) {
            queueBatch();
            batchSize = std::min(batchSize * 2, kLargestBatch);
        }
    }
    Queue(std::move(batch));
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
}
