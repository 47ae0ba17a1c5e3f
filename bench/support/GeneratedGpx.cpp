/*
 * Builds a deterministic GPX track as one string: a fixed header, then one trkpt per point, then
 * the closing tags. Latitude, longitude and elevation are integers stepped by a small linear
 * congruential generator. AppendFixed turns them into decimal text, and AppendTime gives each
 * point a timestamp one second after the previous point's.
 */
#include "bench/support/GeneratedGpx.h"

#include <cstdint>
#include <cstdio>

namespace quorin {
namespace {

// "2024-05-01T06:00:00Z" plus `seconds`, without a calendar library: the track stays within a month.
void AppendTime(std::string& out, std::uint64_t seconds) {
  char text[32];
  // One point per second, so seconds is the point index; the day cycles through 1..28 and the hour
  // starts at 6, e.g. 3661 gives day 1 and 07:01:01.
  const unsigned day = 1 + static_cast<unsigned>(seconds / 86400 % 28);
  const unsigned hour = static_cast<unsigned>(6 + seconds / 3600) % 24;
  const unsigned minute = static_cast<unsigned>(seconds / 60 % 60);
  const unsigned second = static_cast<unsigned>(seconds % 60);
  std::snprintf(text, sizeof text, "2024-05-%02uT%02u:%02u:%02uZ", day, hour, minute, second);
  out += text;
}

// A fixed-point number with `decimals` digits after the point (value is in those units).
void AppendFixed(std::string& out, std::int64_t value, int decimals) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  std::int64_t scale = 1;
  // Worked: 10405 with 2 decimals gives scale 100, whole part 104 and fraction "5", padded with
  // one '0' to "104.05"; a negative value is printed as '-' plus its magnitude.
  for (int i = 0; i < decimals; ++i) scale *= 10;
  out += std::to_string(value / scale);
  out += '.';
  std::string fraction = std::to_string(value % scale);
  out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
  out += fraction;
}

}  // namespace

std::string GenerateGpxTrack(std::size_t points) {
  std::string out;
  out.reserve(points * 140 + 1024);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"quorin bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <metadata>\n"
      "    <name>Morning run</name>\n"
      "    <time>2024-05-01T06:00:00Z</time>\n"
      "  </metadata>\n"
      "  <trk>\n"
      "    <name>Morning run</name>\n"
      "    <type>running</type>\n"
      "    <trkseg>\n";
  // A slow walk north-east with a little wobble, in units of 1e-7 degrees and centimetres.
  std::int64_t lat = 476445480;
  std::int64_t lon = -1223268970;
  std::int64_t ele = 10446;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < points; ++i) {
    // Each point advances the generator once and reads different bit fields of its state: latitude
    // steps by 37..52 units and longitude by 52..67, so both only grow, while elevation moves by
    // -31..+32 cm.
    state = state * 1664525u + 1013904223u;
    lat += 37 + static_cast<std::int64_t>(state >> 28);
    lon += 52 + static_cast<std::int64_t>((state >> 24) & 15);
    ele += static_cast<std::int64_t>((state >> 20) & 63) - 31;
    out += "      <trkpt lat=\"";
    AppendFixed(out, lat, 7);
    out += "\" lon=\"";
    AppendFixed(out, lon, 7);
    out += "\">\n        <ele>";
    AppendFixed(out, ele, 2);
    out += "</ele>\n        <time>";
    AppendTime(out, i);
    out += "</time>\n      </trkpt>\n";
  }
  out +=
      "    </trkseg>\n"
      "  </trk>\n"
      "</gpx>\n";
  return out;
}

}  // namespace quorin
