// The only file that speaks cairo. Lines sit on half units so that a one-unit line covers whole
// pixels; text is DejaVu Sans (Debian's fonts-dejavu-core) through fontconfig.
#include "plot/chart_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace veltrane::app::plot {

namespace {

constexpr const char* kFont = "DejaVu Sans";
constexpr double kTitleSize = 13.0;
constexpr double kLabelSize = 11.0;
constexpr double kHeadingSize = 14.0;
constexpr picture::Rgb kInk = {0x20, 0x20, 0x20};
constexpr picture::Rgb kFrame = {0x80, 0x80, 0x80};
constexpr picture::Rgb kGrid = {0xE4, 0xE4, 0xE4};

// A text as it was placed, for the SVG's text layer.
struct PlacedText {
  double x;
  double y;  // baseline
  double size;
  bool bold;
  std::string text;
};

enum class Anchor { Left, Centre, Right };

class Painter {
 public:
  explicit Painter(cairo_t* cairo) : cairo_(cairo) {}

  void Color(picture::Rgb color) {
    cairo_set_source_rgb(cairo_, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
  }

  // The text with its baseline at `y`, or its middle there when `middle` is set.
  void Text(const std::string& text, double x, double y, double size, Anchor anchor,
            bool bold = false, bool middle = false) {
    if (text.empty()) return;
    cairo_select_font_face(cairo_, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, text.c_str(), &extents);
    if (anchor == Anchor::Centre) x -= extents.x_advance / 2;
    if (anchor == Anchor::Right) x -= extents.x_advance;
    if (middle) y += size * 0.36;  // half the height of a digit
    cairo_move_to(cairo_, x, y);
    cairo_show_text(cairo_, text.c_str());
    placed_.push_back({x, y, size, bold, text});
  }

  double TextWidth(const std::string& text, double size, bool bold = false) {
    cairo_select_font_face(cairo_, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, text.c_str(), &extents);
    return extents.x_advance;
  }

  void Line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cairo_, x0, y0);
    cairo_line_to(cairo_, x1, y1);
    cairo_stroke(cairo_);
  }

  cairo_t* Cairo() const { return cairo_; }
  const std::vector<PlacedText>& Placed() const { return placed_; }

 private:
  cairo_t* cairo_;
  std::vector<PlacedText> placed_;
};

double XOf(const Chart& chart, const Area& area, double x) {
  return area.left + (x - chart.x.low) / (chart.x.high - chart.x.low) * area.width;
}

double YOf(const ChartPanel& panel, const Area& area, double y) {
  return area.top + (panel.y.high - y) / (panel.y.high - panel.y.low) * area.height;
}

// Grid lines at the ticks, then the frame.
void DrawGridAndFrame(Painter& painter, const Chart& chart, const ChartPanel& panel,
                      const Area& area) {
  cairo_set_line_width(painter.Cairo(), 1.0);
  painter.Color(kGrid);
  for (const Tick& tick : chart.x_ticks) {
    const double x = static_cast<int>(XOf(chart, area, tick.at)) + 0.5;
    painter.Line(x, area.top, x, area.top + area.height);
  }
  for (const Tick& tick : panel.y_ticks) {
    const double y = static_cast<int>(YOf(panel, area, tick.at)) + 0.5;
    painter.Line(area.left, y, area.left + area.width, y);
  }
  painter.Color(kFrame);
  cairo_rectangle(painter.Cairo(), area.left + 0.5, area.top + 0.5, area.width - 1,
                  area.height - 1);
  cairo_stroke(painter.Cairo());
}

void DrawValueLabels(Painter& painter, const ChartPanel& panel, const Area& area) {
  painter.Color(kInk);
  for (const Tick& tick : panel.y_ticks) {
    const double y = static_cast<int>(YOf(panel, area, tick.at)) + 0.5;
    painter.Line(area.left - 4, y, area.left, y);
    painter.Text(tick.label, area.left - 7, y, kLabelSize, Anchor::Right, false, true);
  }
}

// Each column's first, lowest, highest and last value, joined to the next column.
void DrawTrace(Painter& painter, const ChartPanel& panel, const Area& area,
               const ChartTrace& trace) {
  cairo_t* cairo = painter.Cairo();
  cairo_save(cairo);
  cairo_rectangle(cairo, area.left, area.top, area.width, area.height);
  cairo_clip(cairo);
  painter.Color(trace.color);
  cairo_set_line_width(cairo, 1.0);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  bool started = false;
  for (const ColumnValues& c : trace.columns) {
    const double x = area.left + c.column + 0.5;
    const double first = YOf(panel, area, c.first);
    if (started) {
      cairo_line_to(cairo, x, first);
    } else {
      cairo_move_to(cairo, x, first);
      started = true;
    }
    if (c.low == c.high) continue;
    cairo_line_to(cairo, x, YOf(panel, area, c.low));
    cairo_line_to(cairo, x, YOf(panel, area, c.high));
    cairo_line_to(cairo, x, YOf(panel, area, c.last));
  }
  // A trace of one point is a dot.
  if (trace.columns.size() == 1) cairo_rel_line_to(cairo, 0.0, 0.0);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

// The trace names in the title row, right of the title, each after a short line in its colour;
// the short names when the names do not fit.
void DrawLegend(Painter& painter, const ChartPanel& panel, const Area& area, double title_end) {
  constexpr double kSwatch = 18;
  constexpr double kSpacing = 16;
  auto width = [&](bool short_names) {
    double total = 0;
    for (const ChartTrace& trace : panel.traces) {
      total += kSwatch + 6 +
               painter.TextWidth(short_names ? trace.short_name : trace.name, kLabelSize) +
               kSpacing;
    }
    return total - kSpacing;
  };
  const double room = area.left + area.width - 4 - title_end;
  const bool short_names = width(false) > room;
  double x = std::max(title_end, area.left + area.width - 4 - width(short_names));
  const double y = area.top - 8;
  for (const ChartTrace& trace : panel.traces) {
    painter.Color(trace.color);
    cairo_set_line_width(painter.Cairo(), 2.0);
    painter.Line(x, y - 4, x + kSwatch, y - 4);
    x += kSwatch + 6;
    const std::string& name = short_names ? trace.short_name : trace.name;
    painter.Color(kInk);
    painter.Text(name, x, y, kLabelSize, Anchor::Left);
    x += painter.TextWidth(name, kLabelSize) + kSpacing;
  }
}

// The title in bold, its note after it; returns where the row is free again.
double DrawTitle(Painter& painter, const ChartPanel& panel, const Area& area) {
  painter.Color(kInk);
  const double y = area.top - 8;
  double x = area.left;
  painter.Text(panel.title, x, y, kTitleSize, Anchor::Left, true);
  if (!panel.title.empty()) x += painter.TextWidth(panel.title, kTitleSize, true) + 10;
  painter.Text(panel.note, x, y, kLabelSize, Anchor::Left);
  if (!panel.note.empty()) x += painter.TextWidth(panel.note, kLabelSize) + 10;
  return x + 14;
}

// Tick marks under the last panel and their labels, leaving out a label that would overlap the
// one before it.
void DrawTimeLabels(Painter& painter, const Chart& chart, const Area& area) {
  painter.Color(kInk);
  cairo_set_line_width(painter.Cairo(), 1.0);
  const double bottom = area.top + area.height;
  double free_from = area.left - 1e9;
  for (const Tick& tick : chart.x_ticks) {
    const double x = static_cast<int>(XOf(chart, area, tick.at)) + 0.5;
    painter.Line(x, bottom, x, bottom + 4);
    const double half = painter.TextWidth(tick.label, kLabelSize) / 2;
    if (x - half < free_from) continue;
    painter.Text(tick.label, x, bottom + 17, kLabelSize, Anchor::Centre);
    free_from = x + half + 8;
  }
  painter.Text(chart.x_caption, area.left + area.width / 2.0, bottom + 37, kLabelSize + 1,
               Anchor::Centre);
}

void Draw(cairo_t* cairo, const Chart& chart, Painter& painter) {
  cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
  cairo_paint(cairo);
  painter.Color(kInk);
  painter.Text(chart.heading, kLeftMargin, 22, kHeadingSize, Anchor::Left, true);
  const int panels = static_cast<int>(chart.panels.size());
  Area area;
  for (int index = 0; index < panels; ++index) {
    const ChartPanel& panel = chart.panels[static_cast<std::size_t>(index)];
    area = PlotArea(chart.width, chart.height, panels, index);
    DrawGridAndFrame(painter, chart, panel, area);
    DrawValueLabels(painter, panel, area);
    const double title_end = DrawTitle(painter, panel, area);
    for (const ChartTrace& trace : panel.traces) DrawTrace(painter, panel, area, trace);
    if (panel.legend) DrawLegend(painter, panel, area, title_end);
  }
  DrawTimeLabels(painter, chart, area);
}

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The transparent text layer, inserted before the SVG's closing tag.
void AddTextLayer(std::string& svg, const std::vector<PlacedText>& placed) {
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string::npos) throw std::runtime_error("cairo wrote no SVG");
  std::string layer = "<g fill-opacity=\"0\" font-family=\"DejaVu Sans, sans-serif\">\n";
  for (const PlacedText& text : placed) {
    char position[96];
    std::snprintf(position, sizeof position, "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.1f\"%s>",
                  text.x, text.y, text.size, text.bold ? " font-weight=\"bold\"" : "");
    layer += position + XmlEscaped(text.text) + "</text>\n";
  }
  svg.insert(end, layer + "</g>\n");
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface OpenSurface(const Chart& chart, ChartFormat format, std::string& bytes) {
  switch (format) {
    case ChartFormat::Svg:
      return {cairo_svg_surface_create_for_stream(Append, &bytes, chart.width, chart.height),
              cairo_surface_destroy};
    case ChartFormat::Pdf:
      return {cairo_pdf_surface_create_for_stream(Append, &bytes, chart.width, chart.height),
              cairo_surface_destroy};
    case ChartFormat::Png:
      break;
  }
  return {cairo_image_surface_create(CAIRO_FORMAT_RGB24, chart.width, chart.height),
          cairo_surface_destroy};
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
}

void FinishBytes(cairo_surface_t* surface, ChartFormat format, std::string& bytes,
                 const std::vector<PlacedText>& placed) {
  if (format == ChartFormat::Png) {
    Check(cairo_surface_write_to_png_stream(surface, Append, &bytes));
    return;
  }
  cairo_surface_finish(surface);
  Check(cairo_surface_status(surface));
  if (format == ChartFormat::Svg) AddTextLayer(bytes, placed);
}

}  // namespace

std::string DrawChart(const Chart& chart, ChartFormat format) {
  std::string bytes;
  Surface surface = OpenSurface(chart, format, bytes);
  Check(cairo_surface_status(surface.get()));
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                           cairo_destroy);
  Painter painter(cairo.get());
  Draw(cairo.get(), chart, painter);
  Check(cairo_status(cairo.get()));
  cairo.reset();
  FinishBytes(surface.get(), format, bytes, painter.Placed());
  // Cairo and fontconfig keep their font caches for the life of the process; let go of them, so
  // that a run ends with nothing allocated (they come back when the next chart is drawn).
  surface.reset();
  cairo_debug_reset_static_data();
  FcFini();
  return bytes;
}

}  // namespace veltrane::app::plot
