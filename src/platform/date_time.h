#pragma once

#include <cstdint>
#include <string>

namespace tl {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time as 64-bit ticks of 100 ns since 0001-01-01 00:00 plus a kind, the
// form the save file stores, so its minimum and maximum dates are held exactly.
struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks of 1970-01-01, the Unix epoch.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  constexpr DateTime() = default;
  constexpr DateTime(int64_t t, DateTimeKind k = DateTimeKind::Unspecified) : ticks(t), kind(k) {}

  static constexpr DateTime MinValue() { return {0}; }
  static constexpr DateTime MaxValue() { return {kMaxTicks}; }
  // Null when the fields are outside the calendar.
  static bool FromCivil(int year, int month, int day, int hour, int minute, int second,
                        DateTimeKind kind, DateTime* out);
  static DateTime FromUnixSeconds(double seconds, DateTimeKind kind);

  // The local date and time of the machine, from the system clock.
  static DateTime Now();
  static DateTime UtcNow();

  void ToCivil(int* year, int* month, int* day, int* hour, int* minute, int* second) const;
  // Saturating, so arithmetic near the limits never leaves the calendar.
  DateTime AddTicks(int64_t delta) const;
  DateTime AddMinutes(double minutes) const { return AddTicks(int64_t(minutes * kTicksPerMinute)); }
  DateTime AddHours(double hours) const { return AddTicks(int64_t(hours * kTicksPerHour)); }
  double TotalMinutesSince(DateTime earlier) const {
    return double(ticks - earlier.ticks) / double(kTicksPerMinute);
  }
  // "2026-12-22T21:55:43.1234567" (+ "Z" for UTC).
  std::string ToIsoString() const;
  // Parses the form ToIsoString writes (fraction and "Z" optional); false when malformed.
  static bool ParseIso(const std::string& text, DateTime* out);

  // Compare by instant only, as the runtime does.
  friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }
};

}  // namespace tl
