/*
 * Encodes stereo samples and painted pictures into a complete MP3 or WebM file held in memory. Raw
 * data is copied into FFmpeg frames, an encoder turns frames into packets, and the muxer writes
 * packets through callbacks into a growing byte buffer. The steps have a fixed order: add the
 * streams, begin, send the frames, drain each encoder with a null frame, finish. The first failure
 * is kept as the reason, and later steps then do nothing, so the callers get empty bytes.
 */
#include "content/sound/encoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <memory>

namespace kv::content::sound {
namespace {

// A file in memory that the muxer may seek in, so that it can go back and write the length and the
// index that players use to know where the end is.
class MemoryOutput {
 public:
  // FFmpeg keeps `this` for the callbacks, so the object must stay where it is, which is why
  // copying is deleted.
  MemoryOutput() {
    constexpr int kBufferSize = 65536;
    io_ = avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(kBufferSize)), kBufferSize, 1,
                             this, nullptr, Write, Seek);
  }
  MemoryOutput(const MemoryOutput&) = delete;
  ~MemoryOutput() {
    // The buffer is freed through the context because FFmpeg may have replaced the one given to
    // it; freeing the context alone would leave the buffer behind.
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }

  AVIOContext* Io() const { return io_; }
  Bytes Take() {
    // The last bytes may still sit in FFmpeg's own buffer and would be lost without the flush.
    avio_flush(io_);
    return std::move(bytes_);
  }

 private:
  // Overwrites what is already there and grows the file only past its end. With 100 bytes held and
  // the position at 90, writing 20 gives a size and a position of 110.
  static int Write(void* self, std::uint8_t* from, int count) {
    MemoryOutput& out = *static_cast<MemoryOutput*>(self);
    const auto end = out.position_ + static_cast<std::size_t>(count);
    if (out.bytes_.size() < end) out.bytes_.resize(end);
    std::copy(from, from + count, out.bytes_.begin() + static_cast<std::ptrdiff_t>(out.position_));
    out.position_ = end;
    return count;
  }
  static std::int64_t Seek(void* self, std::int64_t offset, int whence) {
    MemoryOutput& out = *static_cast<MemoryOutput*>(self);
    // The force bit can be mixed into `whence` and would keep the cases from matching. AVSEEK_SIZE
    // asks only for the length and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE: return static_cast<std::int64_t>(out.bytes_.size());
      case SEEK_SET: break;
      case SEEK_CUR: offset += static_cast<std::int64_t>(out.position_); break;
      case SEEK_END: offset += static_cast<std::int64_t>(out.bytes_.size()); break;
      default: return -1;
    }
    if (offset < 0) return -1;
    // A position past the end is allowed; the next write fills the gap.
    out.position_ = static_cast<std::size_t>(offset);
    return offset;
  }

  AVIOContext* io_ = nullptr;
  Bytes bytes_;
  std::size_t position_ = 0;
};

// One output file in memory, with its streams and their encoders.
class Writer {
 public:
  Writer(const char* container, std::string& failure) : failure_(failure) {
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_alloc_output_context2(&file_, nullptr, container, nullptr) < 0) {
      failure_ = std::string("no ") + container + " writer";
      ok_ = false;
      return;
    }
    // The file only borrows this output. FFmpeg does not close an I/O context supplied by the
    // caller, so MemoryOutput stays its owner.
    file_->pb = output_.Io();
  }
  Writer(const Writer&) = delete;
  ~Writer() {
    // The file context goes before the output it points to, since members are destroyed after this
    // body.
    for (AVCodecContext*& codec : codecs_) avcodec_free_context(&codec);
    avformat_free_context(file_);
  }

  bool Ok() const { return ok_; }

  // Without this the file gets a new random identity each time, and the encoders' versions.
  void LeaveOutWhatChanges() {
    if (ok_) file_->flags |= AVFMT_FLAG_BITEXACT;
    // AddStream reads this before it opens an encoder, so the call must come before the streams
    // are added.
    bitExact_ = true;
  }

  // The index of the new stream, or -1.
  int AddStream(const char* encoder, const std::function<void(AVCodecContext&)>& setUp) {
    if (!ok_) return -1;
    const AVCodec* const codec = avcodec_find_encoder_by_name(encoder);
    AVStream* const stream = codec != nullptr ? avformat_new_stream(file_, codec) : nullptr;
    AVCodecContext* context = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (stream == nullptr || context == nullptr)
      return Fail(std::string("no ") + encoder + " encoder");
    // The settings go in before avcodec_open2, because the encoder is built from them when it
    // opens.
    setUp(*context);
    // Some containers keep the codec's setup data once in their header instead of in the packets;
    // the encoder has to know this before it opens.
    if (file_->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (bitExact_) context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(context, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, context) < 0) {
      avcodec_free_context(&context);
      return Fail(std::string(encoder) + " does not start");
    }
    // Only a wish: writing the header may replace the stream's time base, so Send converts between
    // the two.
    stream->time_base = context->time_base;
    // Streams and encoders are added in step, so a stream's index is also its place here. After a
    // failure no more are added.
    codecs_.push_back(context);
    return stream->index;
  }

  AVCodecContext& Codec(int stream) { return *codecs_[stream]; }

  bool Begin() {
    if (ok_ && avformat_write_header(file_, nullptr) < 0) Fail("the file's header is refused");
    return ok_;
  }

  // A null frame drains the encoder.
  void Send(int stream, AVFrame* frame) {
    if (!ok_) return;
    AVCodecContext& codec = Codec(stream);
    if (avcodec_send_frame(&codec, frame) < 0) {
      Fail("the encoder refuses a frame");
      return;
    }
    AVPacket* packet = av_packet_alloc();
    // An encoder may hold frames back, so one frame can give no packet and a later one several.
    // The loop takes packets until there are none for now.
    while (avcodec_receive_packet(&codec, packet) >= 0) {
      // The encoder's time becomes the container's: picture 3 at 25 a second is 120 in WebM's
      // milliseconds.
      av_packet_rescale_ts(packet, codec.time_base, file_->streams[stream]->time_base);
      packet->stream_index = stream;
      // The muxer holds packets back to order them by time across streams, which EncodeVideo needs
      // as it sends the pictures before the sound. It takes over the packet's data and leaves the
      // packet blank for the next round.
      if (av_interleaved_write_frame(file_, packet) < 0) Fail("a packet is refused");
    }
    av_packet_free(&packet);
  }

  Bytes Finish() {
    // The trailer also writes the packets still held for ordering, so it must precede Take.
    if (!ok_ || av_write_trailer(file_) < 0) return {};
    return output_.Take();
  }

 private:
  // Keeps the first reason, since later failures tend to follow from it. Returns -1 so that
  // AddStream can pass it straight on.
  int Fail(std::string why) {
    if (ok_) failure_ = std::move(why);
    ok_ = false;
    return -1;
  }

  // Belongs to the caller and must outlive the writer.
  std::string& failure_;
  MemoryOutput output_;
  AVFormatContext* file_ = nullptr;
  std::vector<AVCodecContext*> codecs_;
  bool ok_ = true;
  bool bitExact_ = false;
};

void SetUpSound(AVCodecContext& codec, int bitsPerSecond) {
  codec.sample_rate = 44100;
  codec.bit_rate = bitsPerSecond;
  av_channel_layout_default(&codec.ch_layout, 2);
  // One tick is one sample frame, so WriteSound can use its sample position as the time.
  codec.time_base = {1, codec.sample_rate};
  // The first of the forms that FillSoundFrame writes which the encoder takes.
  codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
  // The encoder's own order decides: from S32P, FLTP, S16P it takes FLTP. Without a list the float
  // form above stays.
  for (const AVSampleFormat* offered = codec.codec->sample_fmts;
       offered != nullptr && *offered != AV_SAMPLE_FMT_NONE; ++offered) {
    if (*offered == AV_SAMPLE_FMT_FLTP || *offered == AV_SAMPLE_FMT_FLT ||
        *offered == AV_SAMPLE_FMT_S16P || *offered == AV_SAMPLE_FMT_S16) {
      codec.sample_fmt = *offered;
      break;
    }
  }
}

void FillSoundFrame(AVFrame& frame, const Wave& stereo, int first, int count) {
  const auto sample = [&](int f, int c) {
    // Past the end of the wave this gives silence, which pads the last frame.
    const int at = (first + f) * 2 + c;
    return at < std::ssize(stereo.samples) ? std::clamp(stereo.samples[at], -1.0F, 1.0F) : 0.0F;
  };
  for (int f = 0; f < count; ++f) {
    for (int c = 0; c < 2; ++c) {
      const float value = sample(f, c);
      // The value is already within -1 to 1, so the product fits 16 bits.
      const auto whole = static_cast<std::int16_t>(value * 32767);
      // Planar forms have one plane a channel, packed ones alternate the channels in plane 0.
      // Frame 2 of the right channel is data[1][2] or data[0][5].
      switch (frame.format) {
        case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame.data[c])[f] = value; break;
        case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame.data[0])[f * 2 + c] = value; break;
        case AV_SAMPLE_FMT_S16P: reinterpret_cast<std::int16_t*>(frame.data[c])[f] = whole; break;
        case AV_SAMPLE_FMT_S16:
          reinterpret_cast<std::int16_t*>(frame.data[0])[f * 2 + c] = whole;
          break;
        default: break;
      }
    }
  }
}

void WriteSound(Writer& writer, int stream, const Wave& stereo) {
  AVCodecContext& codec = writer.Codec(stream);
  // Zero means that the encoder takes frames of any length.
  const int frameSize = codec.frame_size > 0 ? codec.frame_size : 1024;
  AVFrame* frame = av_frame_alloc();
  for (int first = 0; first < stereo.Frames() && writer.Ok(); first += frameSize) {
    const int count = std::min(frameSize, stereo.Frames() - first);
    // An encoder with a fixed size gets full frames: 3000 samples at 1152 make three, the last
    // with 696 samples and 456 of silence.
    frame->nb_samples = codec.frame_size > 0 ? frameSize : count;
    frame->format = codec.sample_fmt;
    frame->sample_rate = codec.sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &codec.ch_layout);
    if (av_frame_get_buffer(frame, 0) < 0) break;
    FillSoundFrame(*frame, stereo, first, frame->nb_samples);
    frame->pts = first;
    writer.Send(stream, frame);
    // This also clears the format, rate and layout, so they are set anew each round.
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  writer.Send(stream, nullptr);
}

std::uint8_t Clamp(double value) {
  // Adding a half before the cut rounds to the nearest whole.
  return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

// BT.601, studio range, with the colour planes at half size.
void FillPicture(AVFrame& frame, const VideoFrame& picture) {
  const auto rgb = [&](int x, int y, int c) {
    return static_cast<double>(
        picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + c]);
  };
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Rows may be padded, so the step is linesize and not the width. Black gives 16, white 235.
      frame.data[0][y * frame.linesize[0] + x] =
          Clamp(16 + 0.257 * rgb(x, y, 0) + 0.504 * rgb(x, y, 1) + 0.098 * rgb(x, y, 2));
    }
  }
  for (int y = 0; y < frame.height / 2; ++y) {
    for (int x = 0; x < frame.width / 2; ++x) {
      double r = 0, g = 0, b = 0;
      // Each colour sample is the mean of a two by two block. For grey the weights cancel and
      // leave 128.
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        r += rgb(2 * x + dx, 2 * y + dy, 0) / 4;
        g += rgb(2 * x + dx, 2 * y + dy, 1) / 4;
        b += rgb(2 * x + dx, 2 * y + dy, 2) / 4;
      }
      frame.data[1][y * frame.linesize[1] + x] = Clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
      frame.data[2][y * frame.linesize[2] + x] = Clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
    }
  }
}

}  // namespace

Bytes EncodeMp3(const Wave& stereo, int bitsPerSecond, std::string& failure) {
  Writer writer("mp3", failure);
  const int stream = writer.AddStream(
      "libmp3lame", [&](AVCodecContext& codec) { SetUpSound(codec, bitsPerSecond); });
  if (stream < 0 || !writer.Begin()) return {};
  WriteSound(writer, stream, stereo);
  return writer.Finish();
}

Bytes EncodeVideo(const VideoRecipe& recipe, std::string& failure) {
  Writer writer("webm", failure);
  writer.LeaveOutWhatChanges();
  const int pictures = writer.AddStream("libvpx", [&](AVCodecContext& codec) {
    codec.width = recipe.width;
    codec.height = recipe.height;
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    codec.time_base = {1, recipe.framesPerSecond};
    codec.framerate = {recipe.framesPerSecond, 1};
    codec.bit_rate = 1500000;
    // At most two seconds between key pictures, 50 pictures at 25 a second.
    codec.gop_size = recipe.framesPerSecond * 2;
    av_opt_set(codec.priv_data, "deadline", "good", 0);
    av_opt_set_int(codec.priv_data, "cpu-used", 4, 0);
  });
  const int sound =
      writer.AddStream("libvorbis", [&](AVCodecContext& codec) { SetUpSound(codec, 128000); });
  if (pictures < 0 || sound < 0 || !writer.Begin()) return {};

  AVFrame* frame = av_frame_alloc();
  frame->width = recipe.width;
  frame->height = recipe.height;
  frame->format = AV_PIX_FMT_YUV420P;
  if (av_frame_get_buffer(frame, 0) < 0) failure = "no room for a picture";
  for (int n = 0; n < recipe.frames && failure.empty() && writer.Ok(); ++n) {
    // The encoder may still hold the last picture's buffer; painting into it would change a
    // picture not yet encoded.
    if (av_frame_make_writable(frame) < 0) break;
    FillPicture(*frame, recipe.paint(n));
    frame->pts = n;
    writer.Send(pictures, frame);
  }
  av_frame_free(&frame);
  // Each encoder is drained on its own, here and at the end of WriteSound, or its last packets
  // would be missing.
  writer.Send(pictures, nullptr);
  WriteSound(writer, sound, recipe.sound);
  return writer.Finish();
}

}  // namespace kv::content::sound
