#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tl {

// A reader of one encoded clip that gives its frames in order, a block at a time, as
// interleaved 16-bit samples at the file's own rate. Long clips (music) play from one of these,
// so a playing clip holds its file's bytes and one block instead of its whole decoded sound.
// Reading and rewinding allocate nothing. A stream reads bytes it does not own: they must
// outlive it (keepAlive may hold their owner).
class AudioStream {
 public:
  static constexpr int kMaxChannels = 8;
  static constexpr int kBlockFrames = 1024;

  virtual ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  int frequency() const { return m_frequency; }
  int channels() const { return m_channels; }
  // The frames the file says it holds (0 when it does not say); a damaged file may end sooner.
  int64_t frames() const { return m_frames; }
  // Why reading stopped short of the file's end; none while it is sound.
  virtual const char* failure() const { return nullptr; }

  // Up to maxFrames of the next frames, as a view into the stream's block that stays valid
  // until the next Next or Rewind. Empty only at the end (or where the file is damaged).
  std::span<const int16_t> Next(int maxFrames);
  // Up to maxFrames (at most kBlockFrames) of the next frames without taking them: the next
  // Next gives them again. Fewer only at the end.
  std::span<const int16_t> Peek(int maxFrames);
  // Back to the first frame: what follows is exactly what the stream gave from its opening, so a
  // loop joins sample for sample.
  void Rewind();

  // Whatever owns the bytes read, kept while the stream lives.
  std::shared_ptr<const void> keepAlive;

 protected:
  AudioStream(int frequency, int channels, int64_t frames);
  // Decodes up to kBlockFrames next frames into out; 0 at the end.
  virtual int Fill(int16_t* out) = 0;
  virtual void Restart() = 0;

 private:
  int m_frequency;
  int m_channels;
  int64_t m_frames;
  // Frames m_at .. m_end of m_block are decoded and not yet given out; m_end <= 2 blocks, and
  // m_at < kBlockFrames whenever more are decoded after m_end, so a fill always fits.
  int m_at = 0;
  int m_end = 0;
  int16_t m_block[2 * kBlockFrames * kMaxChannels];
};

// The streams of audio files held in memory; none with the reason in *error. They check the
// headers and never trust a size or count beyond the bytes that are there.
std::unique_ptr<AudioStream> OpenWavStream(std::span<const uint8_t> bytes, std::string* error);
std::unique_ptr<AudioStream> OpenVorbisStream(std::span<const uint8_t> bytes, std::string* error);
// By the file's signature: a WAV file ("RIFF" ... "WAVE") or an Ogg one ("OggS").
std::unique_ptr<AudioStream> OpenAudioStream(std::span<const uint8_t> bytes, std::string* error);
bool IsWavFile(std::span<const uint8_t> bytes);
bool IsOggFile(std::span<const uint8_t> bytes);

}  // namespace tl
