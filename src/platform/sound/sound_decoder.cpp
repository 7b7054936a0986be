/*
 * Decodes a sound held in memory to interleaved 16-bit samples with FFmpeg. The opening is decoded
 * ahead and kept, and the stream behind it stays open for the rest. The first Read hands out the
 * whole opening, and later ones continue frame by frame. A sound that ends within the opening
 * needs no stream any more, and Rewind can then replay it without decoding.
 */
#include "platform/sound/sound_decoder.h"

#include "platform/sound/memory_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <utility>

namespace kv {
namespace {

// Counts samples over all channels, so 16384 frames of stereo. Frames are added whole, and the
// opening can run somewhat past it.
constexpr std::size_t kOpeningSamples = 32768;

// FFmpeg's free functions take the address of the pointer; this fits them to unique_ptr, which
// passes the pointer itself.
template <class T, void (*Free)(T**)>
struct FreeWith {
  void operator()(T* object) const { Free(&object); }
};
template <class T, void (*Free)(T**)>
using Owned = std::unique_ptr<T, FreeWith<T, Free>>;

}  // namespace

class SoundDecoder::Stream {
 public:
  explicit Stream(std::span<const std::uint8_t> bytes) : file_(bytes) {
    container_.reset(file_.OpenContainer(kSoundContainers));
    // OpenCodec uses the container unchecked, so it must not run without one. A failure here makes
    // Read return false from the start.
    ended_ = !container_ || !OpenCodec();
  }

  // That of the first frame. Should later ones differ, they are converted to it.
  SoundFormat Format() const { return format_.value_or(SoundFormat()); }

  bool Read(std::vector<std::int16_t>& samples) {
    // Once a step fails the stream stays ended, and the codec is not asked again.
    ended_ = ended_ || !DecodeFrame() || !ConvertFrame(samples);
    return !ended_;
  }

 private:
  bool OpenCodec() {
    const std::span tracks(container_->streams, container_->nb_streams);
    const auto track = std::ranges::find(tracks, AVMEDIA_TYPE_AUDIO, [](const AVStream* each) {
      return each->codecpar->codec_type;
    });
    if (track == tracks.end()) return false;
    track_ = (*track)->index;
    const AVCodec* const codec = avcodec_find_decoder((*track)->codecpar->codec_id);
    if (codec == nullptr) return false;
    codec_.reset(avcodec_alloc_context3(codec));
    return avcodec_parameters_to_context(codec_.get(), (*track)->codecpar) >= 0 &&
           avcodec_open2(codec_.get(), codec, nullptr) >= 0;
  }

  // A packet that does not decode is skipped.
  bool DecodeFrame() {
    // The codec is asked before it is fed, because one packet can yield several frames.
    while (avcodec_receive_frame(codec_.get(), frame_.get()) < 0) {
      if (flushed_) return false;
      flushed_ = av_read_frame(container_.get(), packet_.get()) < 0;
      if (flushed_ || packet_->stream_index == track_) {
        // At the end of the file a null packet makes the codec give up the frames it still holds.
        // Only when those are out does the loop return false.
        avcodec_send_packet(codec_.get(), flushed_ ? nullptr : packet_.get());
      }
      // Packets of other tracks hold a reference too and must be released as well.
      av_packet_unref(packet_.get());
    }
    return true;
  }

  bool ConvertFrame(std::vector<std::int16_t>& samples) {
    if (!format_) {
      constexpr int kLowestRate = 4000;
      constexpr int kHighestRate = 192000;
      if (frame_->sample_rate < kLowestRate || frame_->sample_rate > kHighestRate) return false;
      // More than two channels are mixed down: six at 48000 become stereo at 48000.
      format_ = {frame_->ch_layout.nb_channels > 1 ? 2 : 1, frame_->sample_rate};
    }
    // The converter needs to know which channels it has; a bare count gets the usual layout for
    // that number.
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&frame_->ch_layout, frame_->ch_layout.nb_channels);
    }

    const Owned<AVFrame, av_frame_free> converted(av_frame_alloc());
    converted->format = AV_SAMPLE_FMT_S16;
    converted->sample_rate = format_->framesPerSecond;
    av_channel_layout_default(&converted->ch_layout, format_->channels);
    const auto convert = [&] {
      return swr_convert_frame(converter_.get(), converted.get(), frame_.get()) >= 0;
    };
    // The converter sets itself up from the first pair of frames, and refuses a later frame whose
    // format differs.
    if (!convert()) {
      swr_close(converter_.get());  // It sets itself up anew for the frame.
      if (!convert()) return false;
    }

    const auto* const first =
        static_cast<const std::int16_t*>(static_cast<void*>(converted->data[0]));
    // Interleaved samples all lie in the first plane, and nb_samples counts them for one channel.
    samples.insert(samples.end(), first, first + converted->nb_samples * format_->channels);
    return true;
  }

  // Must stay ahead of the container, which reads through it: members are destroyed in reverse
  // order, so the container closes first.
  MemoryInput file_;
  Owned<AVFormatContext, avformat_close_input> container_;
  Owned<AVCodecContext, avcodec_free_context> codec_;
  Owned<AVPacket, av_packet_free> packet_{av_packet_alloc()};
  Owned<AVFrame, av_frame_free> frame_{av_frame_alloc()};
  Owned<SwrContext, swr_free> converter_{swr_alloc()};
  std::optional<SoundFormat> format_;
  int track_ = 0;
  bool flushed_ = false;
  bool ended_ = false;
};

// The stream only views the image's bytes, so the image has to be in place first and outlive the
// stream.
SoundDecoder::SoundDecoder(SoundImage image) : image_(std::move(image)) { DecodeOpening(); }

// Defined here because Stream must be a complete type where its unique_ptr is destroyed.
SoundDecoder::~SoundDecoder() = default;

void SoundDecoder::DecodeOpening() {
  opening_.clear();
  rest_ = std::make_unique<Stream>(*image_);
  bool more = true;
  while (more && opening_.size() < kOpeningSamples) more = rest_->Read(opening_);
  // The format has to be fetched before the stream may be let go.
  format_ = rest_->Format();
  if (!more) rest_.reset();
}

bool SoundDecoder::Read(std::vector<std::int16_t>& samples) {
  // The flag turns true on the first call, which falls through to the opening. After that a
  // missing stream means that the opening was everything.
  if (std::exchange(pastOpening_, true)) return rest_ != nullptr && rest_->Read(samples);
  samples.insert(samples.end(), opening_.begin(), opening_.end());
  return HasSound();
}

// Starting afresh is exact to the sample, which seeking in an MP3 is not.
void SoundDecoder::Rewind() {
  // Before any Read there is nothing to undo. Without a stream the opening is the whole sound, and
  // resetting the flag is enough.
  if (std::exchange(pastOpening_, false) && rest_ != nullptr) DecodeOpening();
}

}  // namespace kv
