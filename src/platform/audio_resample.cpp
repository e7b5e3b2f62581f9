#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/audio_clip.h"

namespace tl {

namespace {

// Windowed-sinc interpolation: a Kaiser window (beta 8.6, side lobes near -85 dB) over 16 zero
// crossings each side, tabulated once at 512 steps between crossings and read with linear
// interpolation between steps.
constexpr int kZeroCrossings = 16;
constexpr int kStepsPerCrossing = 512;
constexpr double kBeta = 8.6;
// Pass band edge as a share of the lower Nyquist frequency; the rest is the transition band.
constexpr double kPassShare = 0.91;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// sinc(x) * window(x / kZeroCrossings) for x = i / kStepsPerCrossing, i = 0 .. the last crossing.
const std::vector<float>& KernelTable() {
  static const std::vector<float> table = [] {
    const int n = kZeroCrossings * kStepsPerCrossing;
    std::vector<float> t(size_t(n) + 2, 0.0f);
    const double norm = BesselI0(kBeta);
    for (int i = 0; i <= n; ++i) {
      const double x = double(i) / kStepsPerCrossing;
      const double r = x / kZeroCrossings;
      const double w = BesselI0(kBeta * std::sqrt(std::max(0.0, 1 - r * r))) / norm;
      const double s = i == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
      t[size_t(i)] = float(s * w);
    }
    return t;
  }();
  return table;
}

// The kernel at a distance of x source frames, for the cut-off `scale` (cycles per source frame
// times two): zero beyond the last crossing.
float Kernel(const std::vector<float>& table, double x, double scale) {
  const double at = std::abs(x) * scale * kStepsPerCrossing;
  const size_t i = size_t(at);
  if (i >= size_t(kZeroCrossings * kStepsPerCrossing)) return 0.0f;
  const float f = float(at - double(i));
  return float(double(table[i] + (table[i + 1] - table[i]) * f) * scale);
}

}  // namespace

AudioClipPtr ResampleClip(const AudioClip& clip, int rate) {
  const int from = clip.frequency();
  // A streamed clip has no samples here to make again.
  if (rate <= 0 || from <= 0 || rate == from || clip.samples() <= 0 || clip.streamed())
    return std::make_shared<AudioClip>(clip);
  const int channels = clip.channels();
  const int64_t inFrames = clip.samples();
  const int64_t outFrames = std::max<int64_t>(1, (inFrames * rate + from - 1) / from);
  // Cut-off below both Nyquist frequencies; going down in rate the kernel widens in source
  // frames by the same factor.
  const double scale = std::min(1.0, double(rate) / double(from)) * kPassShare;
  const int taps = int(std::ceil(kZeroCrossings / scale));  // each side of the position
  const std::vector<float>& table = KernelTable();
  const int16_t* src = clip.data();

  // Output frame o sits at source position o * down / up: its whole part is the frame the
  // taps centre on, and its fraction one of `up` phases whose coefficients are made once.
  const int64_t g = std::gcd(int64_t(rate), int64_t(from));
  const int64_t up = rate / g, down = from / g;
  const bool bank = up <= 4096;
  const int width = 2 * taps;
  std::vector<float> coefficients;
  if (bank) {
    coefficients.resize(size_t(up) * size_t(width));
    for (int64_t phase = 0; phase < up; ++phase) {
      const double frac = double(phase) / double(up);
      for (int j = 0; j < width; ++j)
        coefficients[size_t(phase) * size_t(width) + size_t(j)] =
            Kernel(table, frac + double(taps - 1 - j), scale);
    }
  }

  std::vector<int16_t> out(size_t(outFrames) * size_t(channels));
  std::vector<float> own(static_cast<size_t>(width));
  for (int64_t o = 0; o < outFrames; ++o) {
    int64_t base;
    const float* c;
    if (bank) {
      base = o * down / up;
      c = coefficients.data() + size_t(o * down % up) * size_t(width);
    } else {
      const double p = double(o) * double(from) / double(rate);
      base = int64_t(std::floor(p));
      for (int j = 0; j < width; ++j)
        own[size_t(j)] = Kernel(table, p - double(base - taps + 1 + j), scale);
      c = own.data();
    }
    const int64_t first = base - taps + 1;
    int16_t* dst = out.data() + size_t(o) * size_t(channels);
    for (int ch = 0; ch < channels; ++ch) {
      float sum = 0;
      if (first >= 0 && first + width <= inFrames) {
        const int16_t* x = src + size_t(first) * size_t(channels) + size_t(ch);
        const size_t stride = size_t(channels);
        // Four sums side by side: the adds do not wait on each other (width is even).
        float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        int j = 0;
        for (; j + 4 <= width; j += 4) {
          s0 += c[j] * float(x[size_t(j) * stride]);
          s1 += c[j + 1] * float(x[size_t(j + 1) * stride]);
          s2 += c[j + 2] * float(x[size_t(j + 2) * stride]);
          s3 += c[j + 3] * float(x[size_t(j + 3) * stride]);
        }
        for (; j < width; ++j) s0 += c[j] * float(x[size_t(j) * stride]);
        sum = (s0 + s1) + (s2 + s3);
      } else {
        // Beyond the ends the first and last frames go on, so a clip starts and ends as it does.
        for (int j = 0; j < width; ++j) {
          const int64_t at = std::clamp<int64_t>(first + j, 0, inFrames - 1);
          sum += c[j] * float(src[size_t(at) * size_t(channels) + size_t(ch)]);
        }
      }
      dst[ch] = ToSample16(sum * AudioClip::kSampleScale);
    }
  }
  return std::make_shared<AudioClip>(clip.name(), rate, channels, std::move(out));
}

}  // namespace tl
