// SPDX-License-Identifier: MIT
#include "app/shared/trace_plot.h"

#include "board/output_volts.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace arb {

namespace {

// Room around the traces: volts labels on the left, the time axis below.
constexpr int kLeftMargin = 48;
constexpr int kRightMargin = 8;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 22;
// The number of recent paint timings kept; lastPaintSeconds reports their minimum.
constexpr std::size_t kPaintsKept = 4;

// Volts between grid lines: four or five steps that meet both ends of the range and 0 V.
double voltsStep(double span) {
    // Example: a span of 5 V steps by 1 V (six lines), a span of 10 V by 2.5 V (five lines), and a
    // span of 20 V by 5 V (five lines).
    return span <= 5 ? 1.0 : span <= 10 ? 2.5 : 5.0;
}

// Negative values with a true minus sign, as the time axis has.
QString voltsLabel(double volts) {
    // QString::number gives the shortest form, so 2.5 keeps one decimal and 5 has none.
    return QString::number(volts).replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" V");
}

} // namespace

// Every pixel gets this colour in the axes pixmap, which WA_OpaquePaintEvent relies on.
const QColor TracePlot::kBackground(16, 20, 24);
const QColor TracePlot::kGrid(58, 64, 72);
const QColor TracePlot::kLabels(190, 196, 204);

TracePlot::TracePlot(QWidget* parent) : QWidget(parent) {
    // Every channel starts shown; setChannels only changes how many channels there are.
    shown_.fill(true);
    setMinimumSize(160, 64); // the smallest monitor still shows a trace area of 104 × 34
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted: no background fill first
}

QColor TracePlot::channelColour(std::uint32_t channel) {
    static const std::array<QColor, 16> colours = {
        QColor(245, 208, 0),  QColor(0, 216, 255),   QColor(255, 79, 216),  QColor(60, 255, 90),
        QColor(255, 140, 26), QColor(79, 140, 255),  QColor(255, 64, 64),   QColor(200, 162, 255),
        QColor(160, 255, 0),  QColor(255, 179, 179), QColor(0, 179, 160),   QColor(255, 255, 255),
        QColor(179, 134, 0),  QColor(128, 128, 255), QColor(255, 128, 255), QColor(128, 255, 208),
    };
    // Colours repeat every 16 channels.
    return colours[channel % colours.size()];
}

void TracePlot::setChannels(const std::vector<std::uint32_t>& rangeCodes) {
    // Unchanged ranges keep the cached axes, so calling this on every update costs no axes
    // repaint.
    if (rangeCodes == ranges_)
        return;
    // Codes beyond kMaxChannels are cut off, so the count never exceeds shown_'s size.
    ranges_.assign(
        rangeCodes.begin(),
        rangeCodes.begin() +
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(rangeCodes.size()), kMaxChannels));
    invalidateAxes();
}

void TracePlot::setChannelShown(std::uint32_t channel, bool shown) {
    // A channel at or past kMaxChannels is ignored, and so is a state that is already set.
    if (channel >= kMaxChannels || shown_[channel] == shown)
        return;
    shown_[channel] = shown;
    invalidateAxes();
}

bool TracePlot::channelShown(std::uint32_t channel) const {
    return channel < kMaxChannels && shown_[channel];
}

void TracePlot::setLanes(bool lanes) {
    if (lanes_ == lanes)
        return;
    lanes_ = lanes;
    invalidateAxes();
}

std::vector<std::uint32_t> TracePlot::visibleChannels() const {
    std::vector<std::uint32_t> visible;
    for (std::uint32_t ch = 0; ch < channelCount(); ++ch)
        if (shown_[ch])
            visible.push_back(ch);
    return visible;
}

QRect TracePlot::traceArea() const {
    return rect().adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

// Gives an empty rect for a channel past the count or a hidden one. In lanes, the area splits
// among the visible channels in their order, and integer division spreads the remainder: a height
// of 100 with 3 lanes gives 0–33, 33–66 and 66–100.
QRect TracePlot::bandOf(std::uint32_t channel) const {
    if (channel >= channelCount() || !shown_[channel])
        return {};
    const QRect area = traceArea();
    if (!lanes_)
        return area;
    const std::vector<std::uint32_t> visible = visibleChannels();
    const auto lane =
        static_cast<int>(std::find(visible.begin(), visible.end(), channel) - visible.begin());
    const int count = static_cast<int>(visible.size());
    const int top = area.top() + lane * area.height() / count;
    const int bottom = area.top() + (lane + 1) * area.height() / count;
    return QRect(area.left(), top, area.width(), bottom - top);
}

// Overlaid, one scale holds every shown channel's range; in lanes, each its own.
TracePlot::Scale TracePlot::scaleOf(std::uint32_t channel) const {
    // A channel past the count uses range code 3, the same code used below when no channel is
    // shown.
    if (lanes_) {
        const OutputRange& range = OutputRangeOf(channel < channelCount() ? ranges_[channel] : 3);
        return {range.low, range.high};
    }
    Scale scale{0, 0};
    bool any = false;
    // Overlaid, the scale is the union of the visible ranges: 0..5 and −10..10 give −10..10.
    for (std::uint32_t ch : visibleChannels()) {
        const OutputRange& range = OutputRangeOf(ranges_[ch]);
        scale = any ? Scale{std::min(scale.low, range.low), std::max(scale.high, range.high)}
                    : Scale{range.low, range.high};
        any = true;
    }
    if (!any) {
        const OutputRange& range = OutputRangeOf(3);
        return {range.low, range.high};
    }
    return scale;
}

// A linear map: scale.high lands on the band's top row, and scale.low on its last row (top +
// height − 1).
double TracePlot::yForVolts(std::uint32_t channel, double volts) const {
    const QRect band = lanes_ ? bandOf(channel) : traceArea();
    const Scale scale = scaleOf(channel);
    return band.top() + (scale.high - volts) / (scale.high - scale.low) * (band.height() - 1);
}

// Taking the minimum of the kept timings ignores a paint slowed by something else; before any
// paint it gives 0.
double TracePlot::lastPaintSeconds() const {
    if (paintSeconds_.empty())
        return 0;
    return *std::min_element(paintSeconds_.begin(), paintSeconds_.end());
}

// A label that would touch one drawn before is left out: on a small plot the first drawn (the
// ends of the scale, 0 V, "now") are the ones kept.
bool TracePlot::drawLabel(QPainter& painter, const QRect& box, int flags,
                          const QString& text) const {
    // needed is where the text would land. It is tested, with 2 px of room sideways and 1 px up
    // and down, against every label already drawn into this pixmap.
    const QRect needed = QFontMetrics(font()).boundingRect(box, flags, text);
    for (const QRect& drawn : labelBoxes_)
        if (drawn.adjusted(-2, -1, 2, 1).intersects(needed))
            return false;
    QRect drawn;
    painter.drawText(box, flags, text, &drawn);
    // The union of both rects is stored, so later labels keep clear of wherever this one reached.
    labelBoxes_.push_back(drawn.united(needed));
    labelTexts_.push_back(text);
    return true;
}

void TracePlot::drawTimeLabel(QPainter& painter, int x, const QString& text) const {
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text) + 2;
    // Centred on x but kept inside the widget; a label wider than the widget starts at 0.
    const int left = std::clamp(x - width / 2, 0, std::max(rect().width() - width, 0));
    drawLabel(painter, QRect(left, traceArea().bottom() + 4, width, metrics.height()),
              Qt::AlignHCenter | Qt::AlignTop, text);
}

// Marks the axes pixmap stale; paintEvent rebuilds it before drawing it.
void TracePlot::invalidateAxes() {
    axesValid_ = false;
    update();
}

void TracePlot::paintAxes() {
    // Sized in device pixels and tagged with the ratio, so it draws at widget size and stays sharp
    // on high-DPI screens.
    const qreal ratio = devicePixelRatioF();
    axes_ = QPixmap(size() * ratio);
    axes_.setDevicePixelRatio(ratio);
    // drawLabel checks against these, so they must hold only this pixmap's labels.
    labelBoxes_.clear();
    labelTexts_.clear();
    QPainter painter(&axes_);
    painter.setFont(font());
    painter.fillRect(rect(), kBackground);
    const QRect area = traceArea();
    painter.setPen(kGrid);
    // Shrunk by one so the frame's right and bottom lines fall inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The volts labels go first, so where a time label would touch one, drawLabel drops the time
    // label.
    paintVoltsGrid(painter);
    paintTimeAxis(painter, area);
    axesValid_ = true;
}

void TracePlot::paintEvent(QPaintEvent*) {
    QElapsedTimer timer;
    timer.start();
    // Set here and checked after drawing; a paint is timed only if this is still set by then.
    timedPaint_ = true;
    // Rebuilt when invalidated, or when the size or device pixel ratio no longer matches the
    // pixmap.
    if (!axesValid_ || axes_.size() != size() * devicePixelRatioF())
        paintAxes();
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, axes_);
        const QRect area = traceArea();
        // False when there are no spans or no columns; emptyText then goes in the middle of the
        // area.
        if (!paintTraceLayer(painter, area)) {
            // Wrapped where the area is tall enough, else on one line, shortened.
            painter.setPen(kLabels);
            const QFontMetrics metrics(font());
            const QString text = emptyText();
            const int flags = Qt::AlignCenter | Qt::TextWordWrap;
            // The wrapped form is used only when its height fits in the area.
            if (metrics.boundingRect(area, flags, text).height() <= area.height())
                painter.drawText(area, flags, text);
            else
                painter.drawText(area, Qt::AlignCenter,
                                 metrics.elidedText(text, Qt::ElideRight, area.width()));
        } else {
            paintMarks(painter, area);
        }
    }
    if (!timedPaint_)
        return;
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    // paints_ counts the timed paints; at the second one, the first one's time is discarded.
    if (paints_++ == 1)
        paintSeconds_.clear(); // the first paint warmed caches up: it says little of the rest
    paintSeconds_.push_back(seconds);
    // The oldest time goes, so at most kPaintsKept remain.
    if (paintSeconds_.size() > kPaintsKept)
        paintSeconds_.erase(paintSeconds_.begin());
}

bool TracePlot::paintTraceLayer(QPainter& painter, const QRect& area) {
    // One column per pixel of the area's width; a negative width gives 0.
    const auto columns = static_cast<std::size_t>(std::max(area.width(), 0));
    const std::vector<CodeSpan> spans = columnSpans(columns);
    if (spans.empty() || columns == 0)
        return false;
    paintTraces(painter, spans, columns);
    return true;
}

// The same mapping as yForVolts, but from a board code through the channel's range, with
// pixelsPerVolt precomputed.
double TracePlot::CodeScale::y(std::uint16_t code) const {
    return top + (high - CodeToVolts(code, range)) * pixelsPerVolt;
}

// Built once per channel in paintTraces, so each column costs only a code conversion and a
// multiply.
TracePlot::CodeScale TracePlot::codeScaleOf(std::uint32_t channel) const {
    const QRect band = lanes_ ? bandOf(channel) : traceArea();
    const Scale scale = scaleOf(channel);
    return {static_cast<double>(band.top()), scale.high,
            (band.height() - 1) / (scale.high - scale.low),
            channel < channelCount() ? ranges_[channel] : 3};
}

void TracePlot::paintVoltsGrid(QPainter& painter) const {
    const QRect area = traceArea();
    const QFontMetrics metrics(font());
    // Centres the label on y and clamps it so it stays inside the widget's height.
    const auto label = [&](int y, double volts, const QColor& colour) {
        painter.setPen(colour);
        // Kept inside the plot at its top and bottom edges.
        const int top = std::clamp(y - metrics.height() / 2, 0, height() - metrics.height());
        drawLabel(painter, QRect(0, top, kLeftMargin - 6, metrics.height()),
                  Qt::AlignRight | Qt::AlignVCenter, voltsLabel(volts));
    };
    if (!lanes_) {
        const Scale scale = scaleOf(0);
        const double step = voltsStep(scale.high - scale.low);
        const auto yOf = [&](double volts) {
            return static_cast<int>(
                std::lround(area.top() +
                            (scale.high - volts) / (scale.high - scale.low) * (area.height() - 1)));
        };
        std::vector<double> lines;
        // The 1e-9 tolerance keeps the top line when line * step rounds just above the span.
        // Example: low 0 with step 2.5 gives 0, 2.5, 5, 7.5 and 10.
        for (int line = 0; line * step <= scale.high - scale.low + 1e-9; ++line)
            lines.push_back(scale.low + line * step);
        for (const double volts : lines) {
            painter.setPen(kGrid);
            painter.drawLine(area.left(), yOf(volts), area.right(), yOf(volts));
        }
        // The ends and 0 V first: where labels do not all fit, these are kept.
        std::stable_partition(lines.begin(), lines.end(), [&](double volts) {
            return volts == scale.low || volts == scale.high || std::abs(volts) < 1e-9;
        });
        for (const double volts : lines)
            label(yOf(volts), volts, kLabels);
        return;
    }
    // Lanes: a rule between lanes, 0 V dotted, the range's ends labelled where the lane has room.
    for (std::uint32_t ch : visibleChannels()) {
        const QRect band = bandOf(ch);
        const Scale scale = scaleOf(ch);
        painter.setPen(kGrid);
        if (band.top() > area.top())
            painter.drawLine(area.left(), band.top(), area.right(), band.top());
        // 0 V gets a dotted line only where the range goes below zero.
        if (scale.low < 0) {
            const int zero = static_cast<int>(std::lround(yForVolts(ch, 0)));
            painter.setPen(QPen(kGrid, 0, Qt::DotLine));
            painter.drawLine(area.left(), zero, area.right(), zero);
        }
        const QColor colour = channelColour(ch);
        // Two labels need two text lines plus 2 px; a lower lane gets a single "ch" label at its
        // centre.
        if (band.height() >= 2 * metrics.height() + 2) {
            label(band.top() + metrics.height() / 2, scale.high, colour);
            label(band.bottom() - metrics.height() / 2, scale.low, colour);
        } else {
            // A lane lower than a line of text gets its name where it does not touch the last.
            painter.setPen(colour);
            const int top = std::clamp(band.center().y() - metrics.height() / 2, 0,
                                       height() - metrics.height());
            drawLabel(painter, QRect(0, top, kLeftMargin - 6, metrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ch%1").arg(ch + 1));
        }
    }
}

void TracePlot::paintTraces(QPainter& painter, const std::vector<CodeSpan>& spans,
                            std::size_t columns) const {
    const QRect area = traceArea();
    // spans holds `columns` entries per channel, one channel after another; channels beyond either
    // count are not drawn.
    const std::size_t channels = std::min<std::size_t>(spans.size() / columns, channelCount());
    painter.save();
    // The clip keeps strokes out of the margins, where the labels are.
    painter.setClipRect(area);
    QPolygonF line;
    line.reserve(2 * static_cast<qsizetype>(columns));
    for (std::size_t ch = 0; ch < channels; ++ch) {
        const auto channel = static_cast<std::uint32_t>(ch);
        if (!shown_[ch])
            continue;
        const CodeScale scale = codeScaleOf(channel);
        const auto yOf = [&](std::uint16_t code) { return scale.y(code); };
        painter.setPen(QPen(channelColour(channel), 0)); // cosmetic: fastest
        const CodeSpan* row = spans.data() + ch * columns;
        line.clear();
        // One polyline per unbroken run of columns; within a column, a stroke from the end
        // nearer the previous column to the other end.
        for (std::size_t c = 0; c <= columns; ++c) {
            // The pass at c == columns is a sentinel that flushes the last run.
            if (c == columns || row[c].empty()) {
                // A one-point run is drawn as a point, since a polyline needs two points.
                if (line.size() == 1)
                    painter.drawPoint(line.front());
                else if (line.size() > 1)
                    painter.drawPolyline(line);
                line.clear();
                continue;
            }
            const double x = area.left() + static_cast<double>(c) + 0.5;
            const double yLow = yOf(row[c].low);
            const double yHigh = yOf(row[c].high);
            // The end nearer the previous point comes first, so the joining segment is the short
            // one. Example: previous y 40, low at 50 and high at 10: 50 is 10 away and 10 is 30
            // away, so 50 goes first, then 10.
            const bool lowFirst = line.isEmpty() || std::abs(line.back().y() - yLow) <=
                                                        std::abs(line.back().y() - yHigh);
            line.append(QPointF(x, lowFirst ? yLow : yHigh));
            // A flat column adds only one point.
            if (yLow != yHigh)
                line.append(QPointF(x, lowFirst ? yHigh : yLow));
        }
    }
    // Restores the clip and pen that were set for the traces.
    painter.restore();
}

} // namespace arb
