#include "engine/image/ImageDecoder.h"

#include <gtest/gtest.h>

#include <span>
#include <thread>

#include "support/PictureMaker.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::BaselineJpeg;
using test::FlatPng;
using test::ProgressiveJpeg;

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(DecodeImageLimits, JpegDecodesAtTheSmallestScaleThatCoversTheWantedSize) {
  const struct {
    int w, h, want;
    int outW, outH;
  } cases[] = {
      {1024, 768, 100, 256, 192},   // 1/8 would leave 96 rows
      {800, 800, 100, 100, 100},    // 1/8 exactly
      {801, 801, 100, 101, 101},    // rounded up, still 1/8
      {1000, 1000, 0, 1000, 1000},  // no size wanted: full
      {64, 48, 100, 64, 48},        // smaller than wanted: never enlarged
      {300, 2000, 100, 113, 750},   // the narrow side decides: 3/8
  };
  for (const auto& c : cases) {
    DecodeOptions options;
    options.minWidth = options.minHeight = c.want;
    std::string error;
    auto image = DecodeImage(Bytes(BaselineJpeg(c.w, c.h)), options, &error);
    ASSERT_TRUE(image) << c.w << "x" << c.h << ": " << error;
    EXPECT_EQ(image->width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(image->height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(image->rgba.size(), size_t(image->width) * image->height * 4);
  }
  // A scaled picture keeps its colours: red grows from the left edge to the right.
  DecodeOptions small;
  small.minWidth = small.minHeight = 32;
  auto image = DecodeImage(Bytes(BaselineJpeg(256, 256)), small);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 32);
  EXPECT_LT(image->rgba[0], 40);
  EXPECT_GT(image->rgba[31 * 4], 215);
}

TEST(DecodeImageLimits, ProgressiveScansAreBounded) {
  std::string error;
  const std::string atLimit = ProgressiveJpeg(64, 64, kMaxJpegScans);
  auto image = DecodeImage(Bytes(atLimit), DecodeOptions{}, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 64);
  EXPECT_NEAR(image->rgba[0], 128, 2);

  for (int scans : {kMaxJpegScans + 1, 1000}) {
    EXPECT_FALSE(DecodeImage(Bytes(ProgressiveJpeg(64, 64, scans)), DecodeOptions{}, &error)) << scans;
    EXPECT_EQ(error, "JPEG exceeds the limit of 64 scans") << scans;
  }
  DecodeOptions strict;
  strict.maxScans = 5;
  EXPECT_FALSE(DecodeImage(Bytes(ProgressiveJpeg(64, 64, 6)), strict, &error));
  EXPECT_EQ(error, "JPEG exceeds the limit of 5 scans");
  EXPECT_TRUE(DecodeImage(Bytes(ProgressiveJpeg(64, 64, 5)), strict, &error)) << error;
}

TEST(DecodeImageLimits, ACancelledDecodeStops) {
  std::atomic<bool> cancel{true};
  DecodeOptions options;
  options.cancel = &cancel;
  for (const std::string& bytes : {FlatPng(64, 64), BaselineJpeg(64, 64), ProgressiveJpeg(64, 64, 20)}) {
    std::string error;
    EXPECT_FALSE(DecodeImage(Bytes(bytes), options, &error));
    EXPECT_EQ(error, "decode cancelled");
  }
  cancel = false;
  EXPECT_TRUE(DecodeImage(Bytes(FlatPng(64, 64)), options));
}

TEST(ImageDecoder, WorkerDecodesAndScalesEachPictureOrRefusesIt) {
  ImageDecoder decoder;
  ImageRequest request;
  request.decode.maxPixels = 1000 * 1000;
  request.width = request.height = 100;
  auto jpeg = decoder.Decode(BaselineJpeg(400, 300), request);
  auto png = decoder.Decode(FlatPng(30, 20), request);
  auto big = decoder.Decode(FlatPng(1001, 1000), request);
  auto junk = decoder.Decode("not a picture", request);
  for (auto* job : {&jpeg, &png, &big, &junk}) {
    while (!(*job)->IsDone()) std::this_thread::yield();
  }
  ASSERT_TRUE(jpeg->Result()) << jpeg->Error();
  EXPECT_EQ(jpeg->Result()->width, 100);
  EXPECT_EQ(jpeg->Result()->height, 100);
  ASSERT_TRUE(png->Result()) << png->Error();
  EXPECT_EQ(png->Result()->width, 100);
  EXPECT_EQ(png->Result()->rgba[1], 160);
  EXPECT_FALSE(big->Result());
  EXPECT_EQ(big->Error(), "image of 1001x1000 pixels exceeds the limit of 1000000 pixels");
  EXPECT_FALSE(junk->Result());
  EXPECT_EQ(junk->Error(), "unsupported image format (PNG and JPEG only)");
}

TEST(ImageDecoder, WithoutAWorkerEachFrameDecodesOnePicture) {
  ImageDecoder decoder(false);
  auto first = decoder.Decode(FlatPng(8, 8), {});
  auto second = decoder.Decode(FlatPng(9, 9), {});
  EXPECT_FALSE(first->IsDone());
  decoder.FrameBegin();
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  decoder.FrameBegin();
  ASSERT_TRUE(second->IsDone());
  EXPECT_EQ(second->Result()->width, 9);

  // A picture nobody waits for any more is skipped: this frame's one
  // decode goes to the next.
  decoder.Decode(FlatPng(10, 10), {});
  auto kept = decoder.Decode(FlatPng(11, 11), {});
  decoder.FrameBegin();
  EXPECT_TRUE(kept->IsDone());
}

TEST(ImageDecoder, ShutdownAbandonsQueuedAndRunningPictures) {
  ImageDecoder decoder;
  std::vector<std::shared_ptr<ImageJob>> jobs;
  // Each of these takes the worker a good while: 1000 scans over 4 Mpx.
  const std::string costly = ProgressiveJpeg(2048, 2048, 190);
  ImageRequest request;
  request.decode.maxScans = 1000;
  for (int i = 0; i < 6; ++i) jobs.push_back(decoder.Decode(costly, request));
  decoder.Shutdown();
  int abandoned = 0;
  for (auto& job : jobs) {
    ASSERT_TRUE(job->IsDone());
    if (!job->Result()) {
      EXPECT_EQ(job->Error(), "decode abandoned");
      ++abandoned;
    }
  }
  EXPECT_GE(abandoned, 5);  // at most the one already running may have finished
  auto late = decoder.Decode(FlatPng(8, 8), {});
  ASSERT_TRUE(late->IsDone());
  EXPECT_EQ(late->Error(), "decode abandoned");
}

TEST(ImageDecoder, EveryEngineOwnsOneAndAbandonsItsPicturesWhenItGoes) {
  std::shared_ptr<ImageJob> job;
  {
    test::TestEngine t;
    ImageDecoder* decoder = ImageDecoder::Of(t.engine());
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder, t.engine().Get<ImageDecoder>());
    ImageRequest request;
    request.decode.maxScans = 1000;
    const std::string costly = ProgressiveJpeg(2048, 2048, 190);
    for (int i = 0; i < 4; ++i) job = decoder->Decode(costly, request);
  }
  ASSERT_TRUE(job->IsDone());
  EXPECT_EQ(job->Error(), "decode abandoned");
}

}  // namespace
}  // namespace hb
