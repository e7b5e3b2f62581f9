/*
 * Converts between tick counts and calendar fields, reads the system clock, and writes and parses
 * ISO text. Two day-count helpers, each the inverse of the other, carry the calendar work; they
 * start their years on 1 March so that a leap day comes last. Parsing goes through the same field
 * checks as building a date from its parts.
 */
#include "platform/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tl {

namespace {
// Days from 0001-01-01 of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year that began the previous March.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // March is month 0 here and February month 11; (153 * month + 2) / 5 is the number of days
  // before that month: 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // era * 146097 + doe counts from 0000-03-01; 0001-01-01 is 306 days later.
  return era * 146097 + int64_t(doe) - 306;
}
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Taking out the leap days first lets a division by 365 find the year. On the last day of an
  // era, 146096 - 100 + 4 - 1 = 145999 gives year 399; without the final term it would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 are January and February, which is why the year goes up by one for them
  // below.
  const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
  *y = int(yy + (mm <= 2));
  *m = int(mm);
  *d = int(dd);
}
bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}  // namespace

bool DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                         DateTimeKind kind, DateTime* out) {
  // The month is checked before DaysInMonth uses it as an index. On failure out is left untouched.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return false;
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
  *out = DateTime(days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                      second * kTicksPerSecond,
                  kind);
  return true;
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
  return DateTime(kUnixEpochTicks, kind).AddTicks(int64_t(seconds * kTicksPerSecond));
}

DateTime DateTime::UtcNow() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // One microsecond is ten ticks of 100 ns.
  int64_t t = std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
  return DateTime(kUnixEpochTicks + t, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  DateTime utc = UtcNow();
  std::time_t secs = std::time_t((utc.ticks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff is the offset in seconds east of UTC, daylight saving included, so two hours ahead
  // adds 7200 seconds of ticks.
  return DateTime(utc.ticks + int64_t(local.tm_gmtoff) * kTicksPerSecond, DateTimeKind::Local);
}

void DateTime::ToCivil(int* year, int* month, int* day, int* hour, int* minute, int* second) const {
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  CivilFromDays(days, year, month, day);
  *hour = int(rest / kTicksPerHour);
  *minute = int(rest / kTicksPerMinute % 60);
  *second = int(rest / kTicksPerSecond % 60);
}

DateTime DateTime::AddTicks(int64_t delta) const {
  int64_t t = ticks;
  // Comparing with the room left avoids forming a sum that could overflow.
  if (delta > 0 && t > kMaxTicks - delta)
    t = kMaxTicks;
  else if (delta < 0 && t < -delta)
    t = 0;
  else
    t += delta;
  return DateTime(t, kind);
}

std::string DateTime::ToIsoString() const {
  int y, mo, d, h, mi, s;
  ToCivil(&y, &mo, &d, &h, &mi, &s);
  char buf[48];
  // The fraction is padded to seven digits, so 5 ticks print as .0000005. Only UTC gets a suffix;
  // a local time therefore parses back as Unspecified.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", y, mo, d, h, mi, s,
                static_cast<long long>(ticks % kTicksPerSecond),
                kind == DateTimeKind::Utc ? "Z" : "");
  return buf;
}

bool DateTime::ParseIso(const std::string& text, DateTime* out) {
  int y, mo, d, h, mi, s, used = 0;
  // %n stores how many characters were read and does not count towards the six fields.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return false;
  DateTimeKind kind = DateTimeKind::Unspecified;
  int64_t fraction = 0;
  size_t i = size_t(used);
  if (i < text.size() && text[i] == '.') {
    int digits = 0;
    // Digits after the seventh are read but dropped, and shorter fractions are scaled up below:
    // ".5" becomes 5,000,000 ticks.
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
      if (digits < 7) fraction = fraction * 10 + (text[i] - '0');
    if (digits == 0) return false;
    for (; digits < 7; ++digits) fraction *= 10;
  }
  if (i < text.size() && text[i] == 'Z') {
    kind = DateTimeKind::Utc;
    ++i;
  }
  // Anything left over, such as an offset like "+02:00", makes the text malformed.
  if (i != text.size()) return false;
  DateTime base;
  if (!FromCivil(y, mo, d, h, mi, s, kind, &base)) return false;
  *out = DateTime(base.ticks + fraction, kind);
  return true;
}

}  // namespace tl
