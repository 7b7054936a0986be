/*
 * Builds a small video in memory with FFmpeg: plain coloured pictures and, if asked for, a steady
 * tone. The encoders are opened first, because the container's header needs to know its streams.
 * Frames then pass through Send into the muxer, whose output is collected in a byte vector by a
 * write callback. The trailer and a flush complete the bytes before they are returned.
 */
#include "audio/test_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {
namespace {

constexpr int kSoundRate = 44100;
constexpr int kSamplesPerPacket = 1024;

struct Muxer {
  AVFormatContext* container = nullptr;
  std::uint8_t* buffer = nullptr;
  Bytes written;

  // FFmpeg hands back the pointer given to avio_alloc_context, so the Muxer must stay where it is
  // until that context is freed. Returning the full count reports success.
  static int Write(void* self, std::uint8_t* bytes, int count) {
    Bytes& into = static_cast<Muxer*>(self)->written;
    into.insert(into.end(), bytes, bytes + count);
    return count;
  }
};

AVCodecContext* OpenEncoder(AVCodecID id, AVFormatContext* container, AVStream*& stream,
                            const auto& configure) {
  const AVCodec* codec = avcodec_find_encoder(id);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  // Size, format and time base have to be set before the codec is opened, and the stream copies
  // its parameters afterwards, when the codec has filled in the rest.
  configure(*context);
  if (container->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  avcodec_open2(context, codec, nullptr);
  stream = avformat_new_stream(container, nullptr);
  stream->time_base = context->time_base;
  avcodec_parameters_from_context(stream->codecpar, context);
  return context;
}

// A null frame drains the encoder, which ends the stream. Times are converted here because writing
// the header may change the time base that the stream asked for.
void Send(AVFormatContext* container, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  avcodec_send_frame(codec, frame);
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) == 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    av_interleaved_write_frame(container, packet);
  }
  av_packet_free(&packet);
}

void FillPicture(AVFrame& frame, Rgb colour) {
  // Full-range values are worked out first and then squeezed into video range. Pure red gives y
  // 76, cb 85 and cr 255, stored as 81, 91 and 239.
  const int y = static_cast<int>(0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue);
  const int cb = static_cast<int>(128 + 0.564 * (colour.blue - y));
  const int cr = static_cast<int>(128 + 0.713 * (colour.red - y));
  // The encoder may still hold the picture sent before. This gives the frame a buffer of its own,
  // so it must come before the data pointers are read.
  av_frame_make_writable(&frame);
  for (int row = 0; row < frame.height; ++row) {
    // Rows are linesize apart, which can be more than the width because of padding.
    std::fill_n(frame.data[0] + row * frame.linesize[0], frame.width, 16 + y * 219 / 255);
  }
  // Colour is stored at half size both ways, and halving rounds down, so width and height are
  // taken to be even.
  for (int row = 0; row < frame.height / 2; ++row) {
    std::fill_n(frame.data[1] + row * frame.linesize[1], frame.width / 2,
                128 + (cb - 128) * 224 / 255);
    std::fill_n(frame.data[2] + row * frame.linesize[2], frame.width / 2,
                128 + (cr - 128) * 224 / 255);
  }
}

}  // namespace

Bytes MakeTestVideo(const TestVideo& video) {
  Muxer muxer;
  avformat_alloc_output_context2(&muxer.container, nullptr, "nut", nullptr);
  constexpr int kBufferSize = 4096;
  muxer.buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
  // There is no seek callback, so the output goes strictly forward and appending is enough.
  muxer.container->pb =
      avio_alloc_context(muxer.buffer, kBufferSize, 1, &muxer, nullptr, Muxer::Write, nullptr);

  AVStream* pictures = nullptr;
  AVCodecContext* picture =
      OpenEncoder(AV_CODEC_ID_RAWVIDEO, muxer.container, pictures, [&](AVCodecContext& context) {
        context.width = video.size.width;
        context.height = video.size.height;
        context.pix_fmt = AV_PIX_FMT_YUV420P;
        context.time_base = {1, video.framesPerSecond};
        context.framerate = {video.framesPerSecond, 1};
      });
  pictures->avg_frame_rate = {video.framesPerSecond, 1};
  AVStream* tones = nullptr;
  AVCodecContext* tone = nullptr;
  if (video.withSound) {
    tone = OpenEncoder(AV_CODEC_ID_PCM_S16LE, muxer.container, tones, [](AVCodecContext& context) {
      context.sample_fmt = AV_SAMPLE_FMT_S16;
      context.sample_rate = kSoundRate;
      av_channel_layout_default(&context.ch_layout, 1);
      context.time_base = {1, kSoundRate};
    });
  }
  // Both streams must exist by now. If the header cannot be written, the caller gets an empty
  // result.
  if (avformat_write_header(muxer.container, nullptr) < 0) return {};

  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = video.size.width;
  frame->height = video.size.height;
  av_frame_get_buffer(frame, 0);
  // Picture n has time n, counted in units of one frame.
  for (int n = 0; n < video.frames; ++n) {
    FillPicture(*frame, video.colourOf(n));
    frame->pts = n;
    Send(muxer.container, picture, pictures, frame);
  }
  Send(muxer.container, picture, pictures, nullptr);
  av_frame_free(&frame);

  if (tone != nullptr) {
    // The tone lasts as long as the pictures: 10 frames at 25 per second make 17640 samples, sent
    // as 17 packets of 1024 and one of 232.
    const int total = kSoundRate * video.frames / video.framesPerSecond;
    AVFrame* samples = av_frame_alloc();
    for (int done = 0; done < total; done += kSamplesPerPacket) {
      // The unref at the end of each round clears these fields along with the buffer, so they are
      // set anew each time.
      samples->format = AV_SAMPLE_FMT_S16;
      samples->sample_rate = kSoundRate;
      av_channel_layout_default(&samples->ch_layout, 1);
      samples->nb_samples = std::min(kSamplesPerPacket, total - done);
      av_frame_get_buffer(samples, 0);
      auto* out = static_cast<std::int16_t*>(static_cast<void*>(samples->data[0]));
      for (int i = 0; i < samples->nb_samples; ++i) {
        // Counting from done + i keeps the wave unbroken across packets. The peak of 16384 is half
        // of full scale.
        out[i] = static_cast<std::int16_t>(
            16384 * std::sin(2 * std::numbers::pi * 400 * (done + i) / kSoundRate));
      }
      samples->pts = done;
      Send(muxer.container, tone, tones, samples);
      av_frame_unref(samples);
    }
    Send(muxer.container, tone, tones, nullptr);
    av_frame_free(&samples);
    avcodec_free_context(&tone);
  }
  av_write_trailer(muxer.container);
  avcodec_free_context(&picture);
  avio_flush(muxer.container->pb);
  // The buffer is freed through the context, since FFmpeg may have replaced the one allocated
  // above.
  av_freep(&muxer.container->pb->buffer);
  avio_context_free(&muxer.container->pb);
  avformat_free_context(muxer.container);
  return muxer.written;
}

}  // namespace kv
