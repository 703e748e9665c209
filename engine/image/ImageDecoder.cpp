#include "engine/image/ImageDecoder.h"

#include <algorithm>
#include <span>

namespace hb {

namespace {
constexpr const char* kAbandoned = "decode abandoned";
}

ImageDecoder::ImageDecoder(bool useWorker) : useWorker_(useWorker && kHasThreads) {}

ImageDecoder::~ImageDecoder() { Shutdown(); }

std::shared_ptr<ImageJob> ImageDecoder::Decode(std::string bytes, ImageRequest request) {
  auto job = std::make_shared<ImageJob>();
  job->bytes_ = std::move(bytes);
  if (request.width > 0 && request.height > 0) {
    request.decode.minWidth = std::max(request.decode.minWidth, request.width);
    request.decode.minHeight = std::max(request.decode.minHeight, request.height);
  }
  request.decode.cancel = &job->cancel_;
  job->request_ = request;
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) {
    Finish(*job, std::nullopt, kAbandoned);
    return job;
  }
  queue_.push_back(job);
  if (useWorker_) {
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    wake_.notify_one();
  }
  return job;
}

void ImageDecoder::Shutdown() {
  std::deque<std::shared_ptr<ImageJob>> abandoned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    abandoned.swap(queue_);
    if (running_) running_->cancel_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& job : abandoned) Finish(*job, std::nullopt, kAbandoned);
}

void ImageDecoder::FrameBegin() {
  if (useWorker_) return;
  std::shared_ptr<ImageJob> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job = NextJob();
  }
  if (job) Run(*job);
}

std::shared_ptr<ImageJob> ImageDecoder::NextJob() {
  while (!queue_.empty()) {
    std::shared_ptr<ImageJob> job = std::move(queue_.front());
    queue_.pop_front();
    // Only the queue holds it: whoever asked has gone.
    if (job.use_count() == 1) continue;
    return job;
  }
  return nullptr;
}

void ImageDecoder::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    running_ = NextJob();
    if (!running_) continue;
    std::shared_ptr<ImageJob> job = running_;
    lock.unlock();
    Run(*job);
    lock.lock();
    running_.reset();
  }
}

void ImageDecoder::Run(ImageJob& job) {
  const ImageRequest& request = job.request_;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.bytes_.data()), job.bytes_.size());
  std::string error;
  std::optional<Bitmap> picture = DecodeImage(bytes, request.decode, &error);
  if (job.cancel_.load(std::memory_order_relaxed)) return Finish(job, std::nullopt, kAbandoned);
  if (picture && request.width > 0 && request.height > 0 &&
      (picture->width != request.width || picture->height != request.height)) {
    Bitmap scaled = Resize(*picture, request.width, request.height);
    if (scaled.empty()) {
      picture.reset();
      error = "picture cannot be scaled to " + std::to_string(request.width) + "x" + std::to_string(request.height);
    } else {
      picture = std::move(scaled);
    }
  }
  Finish(job, std::move(picture), std::move(error));
}

void ImageDecoder::Finish(ImageJob& job, std::optional<Bitmap> result, std::string error) {
  job.bytes_.clear();
  job.bytes_.shrink_to_fit();
  job.result_ = std::move(result);
  job.error_ = job.result_ ? std::string() : std::move(error);
  job.done_.store(true, std::memory_order_release);
}

}  // namespace hb
