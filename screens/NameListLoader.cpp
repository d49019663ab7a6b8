#include "screens/NameListLoader.h"

#include <QMetaObject>
#include <algorithm>

namespace {

// The first names come in a small batch, to be on screen at once; later batches are bigger, as
// the list lays itself out again after each.
constexpr size_t kFirstBatch = 1024;
constexpr size_t kLargestBatch = 65536;
constexpr uint64_t kHandOverAfterBytes = 1 << 20;
constexpr int kMostBatchesWaiting = 4;

}  // namespace

NameListLoader::NameListLoader(std::unique_ptr<m1::NameFileReader> reader, Handlers handlers,
                               QObject* parent, NameListLimits limits)
    : QObject(parent), handlers_(std::move(handlers)), limits_(limits) {
    worker_ = std::thread([this, reader = std::move(reader)] { Read(*reader); });
}

NameListLoader::~NameListLoader() {
    Stop();
}

void NameListLoader::Stop() {
    stopped_ = true;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    handedOver_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void NameListLoader::Hand(std::function<void()> toWindow) {
    // Queued to this object: what is still queued when it goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, toWindow = std::move(toWindow)] {
            if (!stopped_) {
                toWindow();
            }
        },
        Qt::QueuedConnection);
}

void NameListLoader::Read(m1::NameFileReader& reader) {
    const uint64_t size = std::max<uint64_t>(reader.FileSize(), 1);
    std::vector<m1::NameLine> batch;
    size_t batchSize = kFirstBatch;
    uint64_t bytesRead = 0;
    uint64_t batchStart = 0;  // the bytes read when the batch began
    const auto handBatch = [&] {
        HandNames(std::move(batch), false);
        batch.clear();
        batchStart = bytesRead;
    };
    int shown = -1;
    reader.SetKeepReading([&](uint64_t read) {
        bytesRead = read;
        const int percent = static_cast<int>(std::min(read, size) * 100 / size);
        if (percent != shown) {
            shown = percent;
            Hand([this, percent] { handlers_.progress(percent); });
        }
        // The names before a line of gigabytes are on screen long before its end.
        if (!batch.empty() && read - batchStart >= kHandOverAfterBytes) {
            handBatch();
        }
        return !stopping_;
    });
    size_t names = 0;
    uint64_t nameBytes = 0;
    m1::NameLine line;
    while (names < limits_.names && nameBytes < limits_.bytes && !stopping_ && reader.Next(line)) {
        ++names;
        nameBytes += line.key.bytes.size();
        batch.push_back(std::move(line));
        if (batch.size() == batchSize) {
            handBatch();
            batchSize = std::min(batchSize * 2, kLargestBatch);
        }
    }
    HandNames(std::move(batch), true);
}

void NameListLoader::HandNames(std::vector<m1::NameLine>&& names, bool last) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        handedOver_.wait(lock,
                         [this] { return batchesWaiting_ < kMostBatchesWaiting || stopping_; });
        if (stopping_) {
            return;
        }
        ++batchesWaiting_;
    }
    Hand([this, last, names = std::move(names)]() mutable {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --batchesWaiting_;
        }
        handedOver_.notify_all();
        handlers_.names(std::move(names));
        if (last) {
            handlers_.done();
        }
    });
}
