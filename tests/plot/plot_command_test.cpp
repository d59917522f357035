// SPDX-License-Identifier: MIT
// Whole-run plots of a known file: the SVG's words, the PNG's trace rows, the PDF, the failures.
#include "plot/plot_command.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "channels/constants_file.h"
#include "platform/runtime/runtime_error.h"
#include "records/data_record.h"
#include "support/temp_directory.h"

namespace veltrane::plot {
namespace {

constexpr int kRecords = 300;  // one a minute from 08:00

// Channel 5 reads its counts as values (0, then 10, then 5, a third of the run each) and draws in
// red; channel 6 reads 1 throughout and draws in blue.
class Plot : public ::testing::Test {
 protected:
  Plot() {
    channels::ChannelTable table;
    table[5] = {"TCELL", "Cell <A&B> at 20\xF8", 0.0F, 32768.0F, 0.0F, 0.0F, 4.0F};
    table[6] = {"FLOW", "Coolant flow", 0.0F, 32768.0F, 0.0F, 0.0F, 1.0F};
    dir_.Write("RIG.CON", channels::ConstantsFileContent(table));
    WriteRecords("RUN.DAT", "06-01-1992");
    options_.replay.data_file = (dir_ / "RUN.DAT").string();
    options_.replay.constants_file = (dir_ / "RIG.CON").string();
    options_.channels = {5, 6};
  }

  void WriteRecords(const std::string& name, const std::string& date) const {
    std::string bytes;
    for (int i = 0; i < kRecords; ++i) {
      records::DataRecord record;
      record.date = date;
      char time[16];
      std::snprintf(time, sizeof time, "%02d:%02d:00", 8 + i / 60, i % 60);
      record.time = time;
      record.ElapsedSeconds = i * 60;
      record.counts[5] = static_cast<std::int16_t>(i < kRecords / 3       ? 0
                                                   : i < 2 * kRecords / 3 ? 10
                                                                          : 5);
      record.counts[6] = 1;
      const records::DataRecordBytes encoded = records::EncodeDataRecord(record);
      bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    dir_.Write(name, bytes);
  }

  std::string Drawn(ChartFormat format, const std::string& name) {
    options_.format = format;
    options_.output_file = (dir_ / name).string();
    PlotDataFile(options_);
    return dir_.Read(name);
  }

  testing::TempDirectory dir_;
  PlotOptions options_;
};

TEST_F(Plot, TheSvgHoldsTheTitlesAndTickLabels) {
  const std::string svg = Drawn(ChartFormat::Svg, "run.svg");
  for (const std::string text :
       {">RUN.DAT: 300 records, 1992-06-01 08:00:00 to 1992-06-01 12:59:00<",
        ">Cell &lt;A&amp;B&gt; at 20\u00B0 (ch5 TCELL)<", ">Coolant flow (ch6 FLOW)<", ">0<", ">5<",
        ">10<", ">08:00<", ">10:00<", ">12:00<", ">record date and time (local)<"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(svg.find(">joules in<"), std::string::npos);
  options_.balance = true;
  options_.elapsed = true;
  const std::string with_balance = Drawn(ChartFormat::Svg, "balance.svg");
  for (const std::string text : {">Energy balance of each display interval (J)<", ">joules in<",
                                 ">joules out<", ">in - out<", ">elapsed seconds<", ">10000<"}) {
    EXPECT_NE(with_balance.find(text), std::string::npos) << text;
  }
}

// The pixels of a PNG, read back by cairo.
struct Pixels {
  explicit Pixels(const std::string& png) : bytes(png) {
    surface = cairo_image_surface_create_from_png_stream(Read, this);
  }
  ~Pixels() { cairo_surface_destroy(surface); }
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Pixels*>(closure);
    if (self->at + length > self->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->bytes.data() + self->at, length);
    self->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  // Red, green and blue of a pixel.
  std::array<int, 3> At(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + std::ptrdiff_t{4} * x, 4);
    return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
            static_cast<int>(argb & 0xFF)};
  }

  std::string bytes;
  std::size_t at = 0;
  cairo_surface_t* surface;
};

bool FrameGrey(std::array<int, 3> p) { return p == std::array<int, 3>{0x80, 0x80, 0x80}; }

// The plot areas as their frames show them, top to bottom: the rows where the frame's grey runs
// across the picture's middle, and the columns where it runs down most of the first area (a
// letter's edge can be that grey too, and tick marks cross the frame, but not along a stretch).
std::vector<Area> Frames(const Pixels& pixels) {
  constexpr int kStretch = 9;
  const auto across = [&](int y) {
    for (int dx = -kStretch; dx <= kStretch; ++dx) {
      if (!FrameGrey(pixels.At(pixels.Width() / 2 + dx, y))) return false;
    }
    return true;
  };
  std::vector<int> rows;
  for (int y = 0; y < pixels.Height(); ++y) {
    if (across(y)) rows.push_back(y);
  }
  std::vector<Area> areas;
  if (rows.size() < 2) return areas;
  std::vector<int> columns;
  for (int x = 0; x < pixels.Width(); ++x) {
    int grey = 0;
    for (int y = rows[0]; y <= rows[1]; ++y) grey += FrameGrey(pixels.At(x, y)) ? 1 : 0;
    if (grey * 5 > (rows[1] - rows[0]) * 4) columns.push_back(x);
  }
  if (columns.size() < 2) return areas;
  for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
    areas.push_back({columns.front(), rows[i], columns.back() - columns.front() + 1,
                     rows[i + 1] - rows[i] + 1});
  }
  return areas;
}

bool Reddish(std::array<int, 3> p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
bool Bluish(std::array<int, 3> p) { return p[2] > p[0] + 60 && p[2] > p[1] + 60; }

// The mean row of the pixels of a colour in column x; -1 when there are none.
double TraceRow(const Pixels& pixels, int x, bool (*colored)(std::array<int, 3>)) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < pixels.Height(); ++y) {
    if (colored(pixels.At(x, y))) {
      sum += y;
      ++count;
    }
  }
  return count == 0 ? -1 : sum / count;
}

TEST_F(Plot, ThePngShowsEachTraceInTheRowsOfItsValues) {
  const Pixels pixels(Drawn(ChartFormat::Png, "run.png"));
  ASSERT_EQ(cairo_surface_status(pixels.surface), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(pixels.Width(), kDefaultWidth);
  EXPECT_EQ(pixels.Height(), DefaultHeight(2));
  // The red trace spans the plot area from its first column to its last.
  int left = pixels.Width();
  int right = -1;
  for (int x = 0; x < pixels.Width(); ++x) {
    if (TraceRow(pixels, x, Reddish) < 0) continue;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  const std::vector<Area> frames = Frames(pixels);
  ASSERT_EQ(frames.size(), 2U);
  const Area& area = frames[0];
  EXPECT_EQ(left, area.left);
  EXPECT_EQ(right, area.left + area.width - 1);
  // In the middle of each third: 0 low, 10 high, 5 halfway between them.
  const int third = (right - left) / 3;
  const double at_0 = TraceRow(pixels, left + third / 2, Reddish);
  const double at_10 = TraceRow(pixels, left + third + third / 2, Reddish);
  const double at_5 = TraceRow(pixels, left + 2 * third + third / 2, Reddish);
  EXPECT_GT(at_0, at_10 + area.height * 0.8);
  EXPECT_NEAR(at_5, (at_0 + at_10) / 2, 1.0);
  EXPECT_GT(at_10, area.top);
  EXPECT_LT(at_0, area.top + area.height);
  // The blue trace is alone in the second panel, in its middle.
  const Area& second = frames[1];
  EXPECT_NEAR(TraceRow(pixels, left + third, Bluish), second.top + second.height / 2.0, 1.0);
}

TEST_F(Plot, OverlaidTracesShareOnePanel) {
  options_.overlay = true;
  const Pixels pixels(Drawn(ChartFormat::Png, "overlay.png"));
  EXPECT_EQ(pixels.Height(), DefaultHeight(1));
  const std::vector<Area> frames = Frames(pixels);
  ASSERT_EQ(frames.size(), 1U);
  const Area& area = frames[0];
  const int x = area.left + area.width / 2;  // channel 5 at 10, channel 6 at 1
  EXPECT_GT(TraceRow(pixels, x, Bluish), TraceRow(pixels, x, Reddish) + area.height / 2.0);
}

TEST_F(Plot, ThePdfIsWholeAndEachFormatComesFromOneDrawing) {
  const std::string pdf = Drawn(ChartFormat::Pdf, "run.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0U);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(FormatOfName("a/RUN.PDF"), ChartFormat::Pdf);
  EXPECT_EQ(FormatOfName("run.Svg"), ChartFormat::Svg);
  EXPECT_EQ(FormatOfName("run.png"), ChartFormat::Png);
  EXPECT_EQ(FormatOfName("run.jpg"), std::nullopt);
  EXPECT_EQ(FormatOfName("png"), std::nullopt);
}

TEST_F(Plot, AFailureSaysWhyAndLeavesNoFile) {
  WriteRecords("BLANK.DAT", std::string(10, ' '));
  dir_.Write("EMPTY.DAT", "");
  const struct {
    std::string data_file;
    bool elapsed;
    int height;
    std::string message;
  } cases[] = {
      {"BLANK.DAT", false, 0, "BLANK.DAT: record 1 has no date and time"},
      {"EMPTY.DAT", false, 0, "EMPTY.DAT: no records to plot"},
      {"NONE.DAT", false, 0, "NONE.DAT: File not found"},
      {"RUN.DAT", false, 150,
       "is too small for its 2 panel(s) with their titles and legends: "
       "it needs at least 1000 x 266"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data_file);
    options_.replay.data_file = (dir_ / c.data_file).string();
    options_.elapsed = c.elapsed;
    options_.height = c.height;
    options_.output_file = (dir_ / "out.svg").string();
    try {
      PlotDataFile(options_);
      ADD_FAILURE() << "no error";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.svg"));
  }
  options_.replay.data_file = (dir_ / "BLANK.DAT").string();
  options_.elapsed = true;
  options_.height = 0;
  PlotDataFile(options_);  // over elapsed seconds the blank dates do not matter
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out.svg"));
}

}  // namespace
}  // namespace veltrane::plot
