// Pictures decoded away from the main thread, so that no downloaded picture
// can hold a frame. The main thread queues the bytes and polls the job (each
// frame, or from a timed sequence); nothing is ever called back.
//
// One worker thread serves the queue in order, started on first use. Where
// there are no threads (the browser build) the queue is worked through at the
// start of each frame instead, one picture per frame, under the same limits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/FrameHooks.h"
#include "engine/image/Bitmap.h"

namespace hb {

class Engine;

// What to make of the bytes: the decode limits, then a resize to
// `width` x `height` when both are set (the JPEG scale follows that size).
struct ImageRequest {
  DecodeOptions decode;
  int width = 0;
  int height = 0;
};

class ImageJob {
 public:
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Once done: the picture, or nullopt with the reason in Error().
  const std::optional<Bitmap>& Result() const { return result_; }
  const std::string& Error() const { return error_; }

 private:
  friend class ImageDecoder;
  std::string bytes_;
  ImageRequest request_;
  std::optional<Bitmap> result_;
  std::string error_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
};

class ImageDecoder : public FrameHooks {
 public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kHasThreads = false;
#else
  static constexpr bool kHasThreads = true;
#endif

  static ImageDecoder* Of(Engine& engine);  // null in an engine without one

  explicit ImageDecoder(bool useWorker = kHasThreads);
  ~ImageDecoder() override;
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Queues a picture. A job nobody holds any more by the time its turn comes
  // is dropped undecoded.
  std::shared_ptr<ImageJob> Decode(std::string bytes, ImageRequest request);

  // Abandons the queued pictures and stops the one being decoded (each ends
  // as "decode abandoned"), then joins the worker. Later pictures end the
  // same way at once. The destructor does this too.
  void Shutdown();

  // Without a worker: decodes the next queued picture.
  void FrameBegin() override;

 private:
  static void Run(ImageJob& job);
  static void Finish(ImageJob& job, std::optional<Bitmap> result, std::string error);
  void WorkerLoop();
  std::shared_ptr<ImageJob> NextJob();  // under lock: the next job worth decoding, or null

  const bool useWorker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<ImageJob>> queue_;
  std::shared_ptr<ImageJob> running_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace hb
