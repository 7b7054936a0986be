/*
 * Decodes a video held in memory with FFmpeg and packs its pictures into 16-bit pixels. Rewind
 * builds a Stream, which opens the container, picks a video track and opens its codec; if that
 * fails or the size is out of range, no stream is kept and NextFrame returns false. Otherwise
 * NextFrame pulls a frame from the Stream, and the frame's pixel format decides whether PackRgb or
 * PackYuv converts it.
 */
#include "platform/video/video_decoder.h"

#include "platform/sound/memory_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <span>

namespace kv {
namespace {

constexpr int kMaxSide = 4096;

// Lets a unique_ptr release FFmpeg objects, whose free functions take the address of a pointer and
// set it to null. Here that is the deleter's own parameter.
template <class T, void (*Free)(T**)>
struct FreeWith {
  void operator()(T* object) const { Free(&object); }
};
template <class T, void (*Free)(T**)>
using Owned = std::unique_ptr<T, FreeWith<T, Free>>;

// Cuts each colour to 0..255 and keeps its upper bits: five each in k555, with the top bit set,
// otherwise five, six and five. Red 255, green 128 and blue 0 give 0xFE00 in k555 and 0xFC00 in
// the other form.
std::uint16_t Pack(PixelFormat format, int red, int green, int blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  if (format == PixelFormat::k555) {
    return static_cast<std::uint16_t>(0x8000 | (red & 0xF8) << 7 | (green & 0xF8) << 2 | blue >> 3);
  }
  return static_cast<std::uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
}

// Studio-range YCbCr as most codecs give it, or the full range of JPEG.
void PackYuv(const AVFrame& frame, const AVPixFmtDescriptor& layout, PixelFormat format,
             std::span<std::uint16_t> pixels) {
  const bool full = frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P ||
                    frame.format == AV_PIX_FMT_YUVJ422P || frame.format == AV_PIX_FMT_YUVJ444P;
  for (int y = 0; y < frame.height; ++y) {
    // Rows are stepped by linesize, not by width, because FFmpeg may pad them.
    const std::uint8_t* luma = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
    // Chroma can be coarser than luma: with a shift of 1, rows 6 and 7 both use chroma row 3.
    const int chromaRow = y >> layout.log2_chroma_h;
    const std::uint8_t* blueDiff = frame.data[1] + chromaRow * frame.linesize[1];
    const std::uint8_t* redDiff = frame.data[2] + chromaRow * frame.linesize[2];
    for (int x = 0; x < frame.width; ++x) {
      const int column = x >> layout.log2_chroma_w;
      // Studio luma runs from 16 to 235, so 16 becomes 0 and 235 becomes 219 * 255 / 219 = 255.
      const double l = full ? luma[x] : (luma[x] - 16) * 255.0 / 219;
      const double scale = full ? 1.0 : 255.0 / 224;
      const double cb = (blueDiff[column] - 128) * scale;
      const double cr = (redDiff[column] - 128) * scale;
      // The sums can leave the byte range, which Pack then cuts: studio luma 235 with a red
      // difference of 240 gives 255 + 1.402 * 127.5, about 434, and ends as 255.
      pixels[static_cast<std::size_t>(y) * frame.width + x] =
          Pack(format, static_cast<int>(std::lround(l + 1.402 * cr)),
               static_cast<int>(std::lround(l - 0.344136 * cb - 0.714136 * cr)),
               static_cast<int>(std::lround(l + 1.772 * cb)));
    }
  }
}

void PackRgb(const AVFrame& frame, PixelFormat format, std::span<std::uint16_t> pixels) {
  const bool bgr = frame.format == AV_PIX_FMT_BGR24 || frame.format == AV_PIX_FMT_BGRA ||
                   frame.format == AV_PIX_FMT_BGR0;
  // The four-byte forms carry alpha or filler in the last byte, which is skipped.
  const int step = frame.format == AV_PIX_FMT_RGB24 || frame.format == AV_PIX_FMT_BGR24 ? 3 : 4;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* pixel = row + x * step;
      pixels[static_cast<std::size_t>(y) * frame.width + x] =
          bgr ? Pack(format, pixel[2], pixel[1], pixel[0])
              : Pack(format, pixel[0], pixel[1], pixel[2]);
    }
  }
}

bool IsPackedRgb(int format) {
  switch (format) {
    case AV_PIX_FMT_RGB24:
    case AV_PIX_FMT_BGR24:
    case AV_PIX_FMT_RGBA:
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_RGB0:
    case AV_PIX_FMT_BGR0: return true;
    default: return false;
  }
}

// Planar YCbCr of eight bits, the form nearly every video codec gives.
bool IsPlanarYuv(const AVPixFmtDescriptor& layout) {
  // The RGB flag rules out planar RGB, three components rule out plain grey, and a depth of 8
  // rules out samples wider than the bytes that PackYuv reads.
  return (layout.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) == 0 &&
         (layout.flags & AV_PIX_FMT_FLAG_PLANAR) != 0 && layout.nb_components >= 3 &&
         layout.comp[0].depth == 8;
}

}  // namespace

class VideoDecoder::Stream {
 public:
  explicit Stream(std::span<const std::uint8_t> bytes) : file_(bytes) {
    container_.reset(file_.OpenContainer(kVideoContainers));
    // Each step needs the one before it, so the chain stops at the first failure. Codec and Track
    // may be used only when IsOpen is true.
    open_ = container_ && avformat_find_stream_info(container_.get(), nullptr) >= 0 && OpenCodec();
  }

  bool IsOpen() const { return open_; }
  const AVCodecContext& Codec() const { return *codec_; }
  const AVStream& Track() const { return *container_->streams[track_]; }

  // Asks the codec for a frame first and feeds it another packet only when it has none to give,
  // since one packet need not yield exactly one frame. The returned frame belongs to the Stream
  // and is overwritten by the next call.
  const AVFrame* Next() {
    while (avcodec_receive_frame(codec_.get(), frame_.get()) < 0) {
      if (flushed_) return nullptr;
      // A read error counts as the end of the file. The null packet sent then makes the codec hand
      // out the frames it still holds back; once those are gone, flushed_ ends the loop.
      flushed_ = av_read_frame(container_.get(), packet_.get()) < 0;
      if (flushed_ || packet_->stream_index == track_) {
        avcodec_send_packet(codec_.get(), flushed_ ? nullptr : packet_.get());
      }
      av_packet_unref(packet_.get());
    }
    return frame_.get();
  }

 private:
  bool OpenCodec() {
    track_ = av_find_best_stream(container_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (track_ < 0) return false;
    const AVCodecParameters& parameters = *container_->streams[track_]->codecpar;
    const AVCodec* const codec = avcodec_find_decoder(parameters.codec_id);
    if (codec == nullptr) return false;
    codec_.reset(avcodec_alloc_context3(codec));
    return avcodec_parameters_to_context(codec_.get(), &parameters) >= 0 &&
           avcodec_open2(codec_.get(), codec, nullptr) >= 0;
  }

  // Declared before the container, which was opened through it, so that it is destroyed after it.
  MemoryInput file_;
  Owned<AVFormatContext, avformat_close_input> container_;
  Owned<AVCodecContext, avcodec_free_context> codec_;
  Owned<AVPacket, av_packet_free> packet_{av_packet_alloc()};
  Owned<AVFrame, av_frame_free> frame_{av_frame_alloc()};
  int track_ = -1;
  bool flushed_ = false;
  bool open_ = false;
};

VideoDecoder::VideoDecoder(SoundImage file) : file_(std::move(file)) { Rewind(); }

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::Rewind() {
  // Going back means opening the file anew, which also clears the codec's state and the end mark.
  // The image must not be null.
  stream_ = std::make_unique<Stream>(*file_);
  if (!stream_->IsOpen()) return stream_.reset();
  const AVCodecContext& codec = stream_->Codec();
  width_ = codec.width;
  height_ = codec.height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) {
    return stream_.reset();
  }
  const AVRational rate = stream_->Track().avg_frame_rate;
  if (rate.num > 0 && rate.den > 0) {
    // 25 frames per second give 40 ms, and 30000/1001 gives 33.37, rounded to 33. Without a usable
    // rate the period stays as it was, at first 40.
    framePeriodMs_ =
        std::clamp(static_cast<int>(std::lround(1000.0 * rate.den / rate.num)), 1, 1000);
  }
}

bool VideoDecoder::NextFrame(PixelFormat format, std::vector<std::uint16_t>& pixels) {
  // Loops only to pass over frames of another size; an unsupported pixel format ends the video
  // instead.
  for (;;) {
    const AVFrame* frame = stream_ ? stream_->Next() : nullptr;
    if (frame == nullptr) return false;
    // A picture of another size than the first is not shown.
    if (frame->width != width_ || frame->height != height_) continue;
    const AVPixFmtDescriptor* layout =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (layout == nullptr) return false;
    // Sized before packing, because both packers write by index and rely on room for width times
    // height pixels.
    pixels.resize(static_cast<std::size_t>(width_) * height_);
    if (IsPackedRgb(frame->format)) {
      PackRgb(*frame, format, pixels);
    } else if (IsPlanarYuv(*layout)) {
      PackYuv(*frame, *layout, format, pixels);
    } else {
      return false;
    }
    return true;
  }
}

}  // namespace kv
