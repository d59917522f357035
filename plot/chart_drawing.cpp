// SPDX-License-Identifier: MIT
// The only file that speaks cairo. Lines sit on half units so that a one-unit line covers whole
// pixels; text is DejaVu Sans (Debian's fonts-dejavu-core) through fontconfig.
#include "plot/chart_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "plot/chart_layout.h"

namespace veltrane::plot {

namespace {

// Draws a chart with cairo and returns it as the bytes of a PNG, SVG or PDF. DrawChart opens a
// surface, lets the layout measure texts with the same Painter that later draws them, paints the
// page panel by panel and then finishes the surface into the byte string. The Painter records each
// text it shows, and for an SVG that record becomes an invisible text layer over the picture. The
// context has to go before the surface is finished, and the font caches go last.
constexpr const char* kFont = "DejaVu Sans";
constexpr picture::Rgb kInk = {0x20, 0x20, 0x20};
constexpr picture::Rgb kFrame = {0x80, 0x80, 0x80};
constexpr picture::Rgb kGrid = {0xE4, 0xE4, 0xE4};
constexpr picture::Rgb kComment = {0x70, 0x70, 0x70};

// A text as it was placed, for the SVG's text layer.
struct PlacedText {
  double x;
  double y;  // baseline
  double size;
  bool bold;
  bool vertical;  // read upwards from (x, y)
  // In layout units; the SVG layer hands it on as the text's length.
  double length;  // the advance
  std::string text;
};

enum class Anchor { Left, Centre, Right };

// Borrows the cairo context and does not free it. Colour, line width and dash stay on the context
// between calls, so each drawing function sets what it needs or relies on what the one before it
// left.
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
    // Measuring also selects the face and size on the context, and cairo_show_text below depends
    // on that.
    const double width = TextWidth(text, size, bold);
    // A text 40 wide at x = 100 starts at 80 when centred and at 60 when right-aligned.
    if (anchor == Anchor::Centre) x -= width / 2;
    if (anchor == Anchor::Right) x -= width;
    // y grows downwards, so adding lowers the baseline until the digits straddle the given y; at
    // size 10 that is 3.6.
    if (middle) y += size * 0.36;  // half the height of a digit
    cairo_move_to(cairo_, x, y);
    cairo_show_text(cairo_, text.c_str());
    // Recorded after the shifts, so a placed text is held by its left end and baseline whatever
    // its anchor was.
    placed_.push_back({x, y, size, bold, false, width, text});
  }

  // Words where the layout placed them.
  void Words(const PlacedWords& words) {
    if (words.text.empty()) return;
    if (!words.vertical) {
      Text(words.text, words.x, words.y, words.size, Anchor::Left, words.bold);
      return;
    }
    const double width = TextWidth(words.text, words.size, words.bold);
    // The origin moves to the start of the text first, so that the quarter turn pivots there; the
    // negative angle makes it run up the page. The restore keeps the turn away from everything
    // drawn later.
    cairo_save(cairo_);
    cairo_translate(cairo_, words.x, words.y);
    cairo_rotate(cairo_, -M_PI / 2);
    cairo_move_to(cairo_, 0, 0);
    cairo_show_text(cairo_, words.text.c_str());
    cairo_restore(cairo_);
    placed_.push_back({words.x, words.y, words.size, words.bold, true, width, words.text});
  }

  double TextWidth(const std::string& text, double size, bool bold = false) {
    cairo_select_font_face(cairo_, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo_, text.c_str(), &extents);
    // The advance, not the inked width, so that spaces at the ends count too.
    return extents.x_advance;
  }

  void Line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cairo_, x0, y0);
    cairo_line_to(cairo_, x1, y1);
    // Stroking also clears the path, so the next line starts afresh.
    cairo_stroke(cairo_);
  }

  cairo_t* Cairo() const { return cairo_; }
  const std::vector<PlacedText>& Placed() const { return placed_; }

 private:
  cairo_t* cairo_;
  std::vector<PlacedText> placed_;
};

// Maps the time range linearly onto the plot's width: with a range of 0 to 100, left 90 and width
// 500, x = 50 lands on 340. The range must not be empty, as its span is the divisor.
double XOf(const Chart& chart, const Area& area, double x) {
  return area.left + (x - chart.x.low) / (chart.x.high - chart.x.low) * area.width;
}

// Turned over, because page y grows downwards: with a range of 0 to 10, top 58 and height 230, 10
// lands on 58 and 0 on 288.
double YOf(const ChartPanel& panel, const Area& area, double y) {
  return area.top + (panel.y.high - y) / (panel.y.high - panel.y.low) * area.height;
}

// Grid lines at the ticks, then the frame.
void DrawGridAndFrame(Painter& painter, const Chart& chart, const ChartPanel& panel,
                      const Area& area) {
  cairo_set_line_width(painter.Cairo(), 1.0);
  painter.Color(kGrid);
  for (const Tick& tick : chart.x_ticks) {
    // Dropping the fraction and adding a half puts the line on a half unit: 340.7 becomes 340.5.
    const double x = static_cast<int>(XOf(chart, area, tick.at)) + 0.5;
    painter.Line(x, area.top, x, area.top + area.height);
  }
  for (const Tick& tick : panel.y_ticks) {
    const double y = static_cast<int>(YOf(panel, area, tick.at)) + 0.5;
    painter.Line(area.left, y, area.left + area.width, y);
  }
  painter.Color(kFrame);
  // Half a unit in on each side keeps the one-unit line within the area: left 90 and width 500
  // give a line from 90.5 to 589.5, which covers 90 to 590.
  cairo_rectangle(painter.Cairo(), area.left + 0.5, area.top + 0.5, area.width - 1,
                  area.height - 1);
  cairo_stroke(painter.Cairo());
}

void DrawValueLabels(Painter& painter, const ChartPanel& panel, const PanelLayout& layout) {
  const Area& area = layout.plot;
  painter.Color(kInk);
  for (const Tick& tick : panel.y_ticks) {
    const double y = static_cast<int>(YOf(panel, area, tick.at)) + 0.5;
    // Uses the line width of 1 that DrawGridAndFrame set; DrawCommentMarks, which runs in between,
    // restores what it changes.
    painter.Line(area.left - 4, y, area.left, y);
    painter.Text(tick.label, area.left - 7, y, layout.tick_size, Anchor::Right, false, true);
  }
  painter.Words(layout.axis_label);
}

// The dashes of a trace past the distinct colours: none, long, short, long and short.
void SetDash(cairo_t* cairo, int dash) {
  static constexpr double kLong[] = {7.0, 3.0};
  static constexpr double kShort[] = {2.0, 2.0};
  static constexpr double kLongShort[] = {7.0, 2.5, 2.0, 2.5};
  // The remainder wraps larger numbers round, so 4 is solid again and 5 is the long dash.
  switch (dash % kTraceDashes) {
    case 1:
      cairo_set_dash(cairo, kLong, 2, 0.0);
      break;
    case 2:
      cairo_set_dash(cairo, kShort, 2, 0.0);
      break;
    case 3:
      cairo_set_dash(cairo, kLongShort, 4, 0.0);
      break;
    default:
      // A count of zero turns dashing off, which has to be said because a pattern set earlier
      // stays on the context.
      cairo_set_dash(cairo, nullptr, 0, 0.0);
  }
}

// Each column's first, lowest, highest and last value, joined to the next column.
void DrawTrace(Painter& painter, const ChartPanel& panel, const Area& area,
               const ChartTrace& trace) {
  cairo_t* cairo = painter.Cairo();
  // A clip can only be narrowed, so restoring the saved state is what lets later drawing leave
  // this plot area.
  cairo_save(cairo);
  cairo_rectangle(cairo, area.left, area.top, area.width, area.height);
  // Clipping uses up the rectangle's path, so it is not stroked along with the trace.
  cairo_clip(cairo);
  painter.Color(trace.color);
  cairo_set_line_width(cairo, 1.0);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  SetDash(cairo, trace.dash);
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
    // With lowest equal to highest the column is one point, already reached.
    if (c.low == c.high) continue;
    // Running to the lowest and then the highest value covers the column's whole extent in one
    // vertical line. Ending on the last value makes the join to the next column start where the
    // data left off. First 3, lowest 1, highest 8 and last 5 draws 3 to 1 to 8 to 5.
    cairo_line_to(cairo, x, YOf(panel, area, c.low));
    cairo_line_to(cairo, x, YOf(panel, area, c.high));
    cairo_line_to(cairo, x, YOf(panel, area, c.last));
  }
  // A trace of one point is a dot.
  if (trace.columns.size() == 1) cairo_rel_line_to(cairo, 0.0, 0.0);
  // Has to be set before the stroke: a segment of no length shows as a dot with round caps and not
  // at all with cairo's default ones.
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

// Each trace's name after a short line drawn as the trace is.
void DrawLegend(Painter& painter, const ChartPanel& panel, const PanelLayout& layout) {
  cairo_t* cairo = painter.Cairo();
  for (const LegendEntry& entry : layout.legend) {
    // The layout refers to traces by index, so it must have been made from this same chart.
    const ChartTrace& trace = panel.traces[entry.trace];
    // Confines the swatch's width and dash, which would otherwise carry over into the next panel.
    cairo_save(cairo);
    painter.Color(trace.color);
    cairo_set_line_width(cairo, 2.0);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    SetDash(cairo, trace.dash);
    painter.Line(entry.x, entry.y - 4, entry.x + kLegendSwatch, entry.y - 4);
    cairo_restore(cairo);
    painter.Color(kInk);
    painter.Text(entry.name, entry.x + kLegendSwatch + kLegendGap, entry.y, kLabelSize,
                 Anchor::Left);
  }
}

// A thin dashed line at each comment's start, through every panel.
void DrawCommentMarks(Painter& painter, const Chart& chart, const Area& area) {
  static constexpr double kDots[] = {3.0, 3.0};
  cairo_t* cairo = painter.Cairo();
  // The dash pattern must not outlive this function, since the tick marks drawn next are solid.
  cairo_save(cairo);
  painter.Color(kComment);
  cairo_set_line_width(cairo, 1.0);
  cairo_set_dash(cairo, kDots, 2, 0.0);
  for (const CommentMark& mark : chart.comments) {
    const double x = static_cast<int>(XOf(chart, area, mark.at)) + 0.5;
    painter.Line(x, area.top, x, area.top + area.height);
  }
  cairo_restore(cairo);
}

// Tick marks under the last panel and their labels, leaving out a label that would overlap the
// one before it or leave the page.
void DrawTimeLabels(Painter& painter, const Chart& chart, const Area& area) {
  painter.Color(kInk);
  cairo_set_line_width(painter.Cairo(), 1.0);
  const double bottom = area.top + area.height;
  // Starting at 0 also drops a first label that would stick out over the left edge of the page.
  double free_from = 0.0;
  for (const Tick& tick : chart.x_ticks) {
    const double x = static_cast<int>(XOf(chart, area, tick.at)) + 0.5;
    painter.Line(x, bottom, x, bottom + 4);
    const double half = painter.TextWidth(tick.label, kLabelSize) / 2;
    // The tick mark stays even where its label is left out. A label centred on 100 with a half
    // width of 20 sets free_from to 128; the next one, just as wide, is dropped at 140, where it
    // would start at 120, and kept at 150, where it starts at 130.
    if (x - half < free_from || x + half > chart.width - 2) continue;
    painter.Text(tick.label, x, bottom + 17, kLabelSize, Anchor::Centre);
    free_from = x + half + 8;
  }
  painter.Text(chart.x_caption, area.left + area.width / 2.0, bottom + 37, kLabelSize + 1,
               Anchor::Centre);
}

void Draw(cairo_t* cairo, const Chart& chart, const ChartLayout& layout, Painter& painter) {
  // The page needs its own white ground: a new RGB24 image is black, and SVG and PDF pages start
  // out empty.
  cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
  cairo_paint(cairo);
  painter.Color(kInk);
  painter.Words(layout.heading);
  for (std::size_t index = 0; index < chart.panels.size(); ++index) {
    const ChartPanel& panel = chart.panels[index];
    const PanelLayout& placed = layout.panels[index];
    // Later calls paint over earlier ones: grid and comment marks lie under the traces, and the
    // legend comes on top.
    DrawGridAndFrame(painter, chart, panel, placed.plot);
    DrawCommentMarks(painter, chart, placed.plot);
    DrawValueLabels(painter, panel, placed);
    painter.Color(kInk);
    painter.Words(placed.title);
    painter.Words(placed.note);
    for (const ChartTrace& trace : panel.traces) DrawTrace(painter, panel, placed.plot, trace);
    DrawLegend(painter, panel, placed);
  }
  painter.Color(kComment);
  for (const PlacedWords& comment : layout.comments) painter.Words(comment);
  // The time axis is shared and hangs below the last panel, so the chart must have at least one.
  DrawTimeLabels(painter, chart, layout.panels.back().plot);
}

// Works byte by byte, which suits UTF-8 because the bytes of its longer characters never equal one
// of these signs. A single pass also keeps the ampersands it adds from being escaped again.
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
void AddTextLayer(std::string& svg, const std::vector<PlacedText>& placed, double scale) {
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string::npos) throw std::runtime_error("cairo wrote no SVG");
  // Zero opacity keeps the words unseen over cairo's drawn glyphs, while they can still be
  // selected and searched.
  std::string layer = "<g fill-opacity=\"0\" font-family=\"DejaVu Sans, sans-serif\"";
  // Texts were recorded in layout units, but cairo scaled its own drawing, so the layer needs the
  // same factor to lie over it.
  if (scale != 1.0) {
    char transform[64];
    std::snprintf(transform, sizeof transform, " transform=\"scale(%g)\"", scale);
    layer += transform;
  }
  layer += ">\n";
  for (const PlacedText& text : placed) {
    char position[192];
    // With textLength the viewer fits the text to the measured advance even if it has to use
    // another font.
    std::snprintf(position, sizeof position,
                  "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.1f\" textLength=\"%.2f\"%s>", text.x,
                  text.y, text.size, text.length, text.bold ? " font-weight=\"bold\"" : "");
    std::string element = position;
    if (text.vertical) {
      char turn[80];
      std::snprintf(turn, sizeof turn, " transform=\"rotate(-90 %.2f %.2f)\">", text.x, text.y);
      // Takes off the closing bracket so that the rotation can join the tag as another attribute;
      // the added piece brings its own bracket.
      element.pop_back();
      element += turn;
    }
    layer += element + XmlEscaped(text.text) + "</text>\n";
  }
  svg.insert(end, layer + "</g>\n");
}

// Cairo's write callback: the closure is the byte string, and pieces are added in the order they
// come.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The SVG and PDF surfaces keep the address of bytes and write to it as they go, so the string
// must outlive them. A PNG is an image in memory until FinishBytes encodes it. A page size of 0
// falls back to the chart's own.
Surface OpenSurface(const Chart& chart, ChartFormat format, std::string& bytes) {
  const double width = chart.page_width != 0 ? chart.page_width : chart.width;
  const double height = chart.page_height != 0 ? chart.page_height : chart.height;
  switch (format) {
    case ChartFormat::Svg:
      return {cairo_svg_surface_create_for_stream(Append, &bytes, width, height),
              cairo_surface_destroy};
    case ChartFormat::Pdf:
      return {cairo_pdf_surface_create_for_stream(Append, &bytes, width, height),
              cairo_surface_destroy};
    case ChartFormat::Png:
      break;
  }
  return {cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                     static_cast<int>(height)),
          cairo_surface_destroy};
}

// Cairo remembers the first error on an object and ignores later drawing on it, so a check at the
// end of a stage covers the calls before it.
void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
}

void FinishBytes(cairo_surface_t* surface, ChartFormat format, std::string& bytes,
                 const std::vector<PlacedText>& placed, double scale) {
  if (format == ChartFormat::Png) {
    Check(cairo_surface_write_to_png_stream(surface, Append, &bytes));
    return;
  }
  // Finishing writes out what the surface still holds. Before that an SVG lacks the closing tag
  // that AddTextLayer looks for, and a failed write would not show in the status.
  cairo_surface_finish(surface);
  Check(cairo_surface_status(surface));
  if (format == ChartFormat::Svg) AddTextLayer(bytes, placed, scale);
}

// Cairo and fontconfig keep their font caches for the life of the process; they are let go once
// the drawing is done or has failed, so that a run ends with nothing allocated (they come back
// when the next chart is drawn).
struct FontCachesReleased {
  FontCachesReleased() = default;
  FontCachesReleased(const FontCachesReleased&) = delete;
  FontCachesReleased& operator=(const FontCachesReleased&) = delete;
  ~FontCachesReleased() {
    // Cairo's caches hold fontconfig objects, so they must go before FcFini. No cairo object may
    // be alive at this point.
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace

std::string DrawChart(Chart chart, ChartFormat format) {
  const FontCachesReleased released;  // after the surface and the context below are gone
  // Declared before the surface and so destroyed after it: a surface closed by an exception can
  // still write here.
  std::string bytes;
  Surface surface = OpenSurface(chart, format, bytes);
  Check(cairo_surface_status(surface.get()));
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                           cairo_destroy);
  // Set before the layout, so that texts are measured under the same scale they are drawn with.
  cairo_scale(cairo.get(), chart.scale, chart.scale);
  Painter painter(cairo.get());
  const ChartLayout layout =
      LayOutChart(chart, [&](const std::string& text, double size, bool bold) {
        // Only measures; nothing is added to the record of placed texts until Draw runs.
        return painter.TextWidth(text, size, bold);
      });
  Draw(cairo.get(), chart, layout, painter);
  // Drawing errors are kept on the context, so they have to be read before it is released.
  Check(cairo_status(cairo.get()));
  cairo.reset();
  FinishBytes(surface.get(), format, bytes, painter.Placed(), chart.scale);
  return bytes;
}

}  // namespace veltrane::plot
