/*
 * Turns QPainter calls into SVG text. SvgPicture is the device a painter opens, and its
 * SvgPaintEngine appends one element per shape, image or text run to a byte buffer that Bytes()
 * returns. updateState stores the painter state in fields, and each draw call turns that state
 * into attributes. Elements sit inside at most two nested groups: an outer one for the clip
 * rectangle and an inner one for the transform and, for text, its colour and font. These groups
 * are reopened only when their contents change, and end() closes them and the root element.
 */
#include "gui/base/svg_picture.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <cmath>
#include <optional>

namespace tavlon::gui {

namespace {

// Up to two decimals, without trailing zeros: "12", "12.5", "-0.25".
void AppendNumber(QByteArray& out, double value) {
    // Rounds once to whole hundredths and writes everything from that integer. For example, 12.5
    // gives 1250, written "12" then ".5" because 50 % 10 is 0. 0.05 gives 5, written "0.05".
    // -0.004 rounds to 0 and gets no minus sign. The sign is written first so the division and
    // remainder below work on a non-negative value.
    long long hundredths = std::llround(value * 100.0);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += QByteArray::number(hundredths / 100);
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        out += '.';
        out += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            out += char('0' + fraction % 10);
    }
}

QByteArray Number(double value) {
    QByteArray out;
    AppendNumber(out, value);
    return out;
}

QByteArray Escaped(const QString& text) {
    QByteArray out;
    // Works on UTF-8 bytes. Every byte of a multi-byte character is 0x80 or above, so non-ASCII
    // text passes unchanged. Carriage returns and other control bytes are dropped, and only the
    // four markup characters are replaced.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters have no place in XML.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
    return out;
}

QByteArray ColourAttributes(const char* name, const QColor& colour, double opacity) {
    // The colour is written as #rrggbb without alpha. Alpha goes into a separate attribute,
    // multiplied by the painter's opacity: alpha 0.5 at opacity 0.5 gives name-opacity="0.25". An
    // opaque colour at full opacity gets no opacity attribute.
    QByteArray out = QByteArray(" ") + name + "=\"" + colour.name(QColor::HexRgb).toLatin1() + '"';
    const double alpha = colour.alphaF() * opacity;
    if (alpha < 1.0) {
        out += QByteArray(" ") + name + "-opacity=\"";
        AppendNumber(out, alpha);
        out += '"';
    }
    return out;
}

// A brush's colour: its own, or a gradient's first stop.
std::optional<QColor> BrushColour(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().front().second;
    return brush.color();
}

QPaintEngine::PaintEngineFeatures SvgFeatures() {
    // Starts from every feature and clears four, so QPainter treats those as beyond this engine.
    // Everything else is reported as handled here.
    QPaintEngine::PaintEngineFeatures features(QPaintEngine::AllFeatures);
    features &= ~QPaintEngine::PaintEngineFeatures(
        QPaintEngine::PatternBrush | QPaintEngine::PerspectiveTransform |
        QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff);
    return features;
}

} // namespace

class SvgPaintEngine : public QPaintEngine {
public:
    SvgPaintEngine(const QSizeF& size, double unitsPerInch, QString title, QString description)
        : QPaintEngine(SvgFeatures()), size_(size), unitsPerInch_(unitsPerInch),
          title_(std::move(title)), description_(std::move(description)) {}

    const QByteArray& Bytes() const { return out_; }

    // Resets the buffer, the clip id counter and the group flags, so a second painter on the same
    // device writes a fresh document. Width and height are written in millimetres, while the
    // viewBox keeps the drawing's units so coordinates are written as drawn. For example, 960 by
    // 480 units at 96 to the inch gives 254mm by 127mm.
    bool begin(QPaintDevice*) override {
        out_.clear();
        clipCount_ = 0;
        clipOpen_ = innerOpen_ = false;
        const double mm = 25.4 / unitsPerInch_;
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                Number(size_.width() * mm) + "mm\" height=\"" + Number(size_.height() * mm) +
                "mm\" viewBox=\"0 0 " + Number(size_.width()) + ' ' + Number(size_.height()) +
                "\" xml:space=\"preserve\">\n";
        if (!title_.isEmpty())
            out_ += "<title>" + Escaped(title_) + "</title>\n";
        if (!description_.isEmpty())
            out_ += "<desc>" + Escaped(description_) + "</desc>\n";
        return true;
    }

    bool end() override {
        CloseClip();
        out_ += "</svg>\n";
        return true;
    }

    Type type() const override { return QPaintEngine::SVG; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            pen_ = state.pen();
        if (flags & DirtyBrush)
            brush_ = state.brush();
        if (flags & DirtyFont)
            font_ = state.font();
        if (flags & DirtyTransform)
            transform_ = state.transform();
        if (flags & DirtyOpacity)
            opacity_ = state.opacity();
        if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
            // Kept as one rectangle in the drawing's own units, whatever the transform becomes.
            QPainter* p = painter();
            // clipBoundingRect is in the painter's current coordinates, so it is mapped through
            // the current transform into device units. A clip path or region is reduced to its
            // bounding rectangle. With no clipping, clip_ is left empty.
            clip_ = p && p->hasClipping()
                        ? std::optional<QRectF>(p->transform().mapRect(p->clipBoundingRect()))
                        : std::nullopt;
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        // An empty style means neither fill nor stroke would show, so nothing is written and no
        // group is opened.
        const QByteArray style = ShapeStyle(true);
        if (style.isEmpty())
            return;
        EnterShapes();
        for (int i = 0; i < count; ++i) {
            // SVG does not accept negative sizes, so the rectangle is normalized first: x 10 with
            // width -4 becomes x 6 with width 4.
            const QRectF r = rects[i].normalized();
            out_ += "<rect x=\"" + Number(r.x()) + "\" y=\"" + Number(r.y()) + "\" width=\"" +
                    Number(r.width()) + "\" height=\"" + Number(r.height()) + '"' + style + "/>\n";
        }
    }

    void drawLines(const QLineF* lines, int count) override {
        const QByteArray style = ShapeStyle(false);
        if (style.isEmpty())
            return;
        EnterShapes();
        for (int i = 0; i < count; ++i)
            out_ += "<line x1=\"" + Number(lines[i].x1()) + "\" y1=\"" + Number(lines[i].y1()) +
                    "\" x2=\"" + Number(lines[i].x2()) + "\" y2=\"" + Number(lines[i].y2()) + '"' +
                    style + "/>\n";
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // Only PolylineMode leaves the shape open and unfilled. Odd-even, winding and convex modes
        // all become a filled polygon; winding and convex keep SVG's default nonzero rule.
        const bool filled = mode != PolylineMode;
        const QByteArray style = ShapeStyle(filled);
        if (style.isEmpty() || count <= 0)
            return;
        EnterShapes();
        out_ += filled ? "<polygon points=\"" : "<polyline points=\"";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out_ += ' ';
            AppendNumber(out_, points[i].x());
            out_ += ',';
            AppendNumber(out_, points[i].y());
        }
        out_ += '"';
        if (mode == OddEvenMode)
            out_ += " fill-rule=\"evenodd\"";
        out_ += style + "/>\n";
    }

    void drawPath(const QPainterPath& path) override {
        const QByteArray style = ShapeStyle(true);
        if (style.isEmpty() || path.isEmpty())
            return;
        EnterShapes();
        out_ += "<path d=\"";
        // Qt stores a cubic curve as a CurveToElement holding the first control point, followed by
        // two CurveToDataElements. C starts the triple and the data points follow after spaces, so
        // a curve reads "M0 0C1 2 3 4 5 6". Points stay untransformed because the group carries
        // the transform.
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                out_ += 'M';
                break;
            case QPainterPath::LineToElement:
                out_ += 'L';
                break;
            case QPainterPath::CurveToElement:
                out_ += 'C';
                break;
            case QPainterPath::CurveToDataElement:
                out_ += ' ';
                break;
            }
            AppendNumber(out_, e.x);
            out_ += ' ';
            AppendNumber(out_, e.y);
        }
        out_ += '"';
        if (path.fillRule() == Qt::OddEvenFill)
            out_ += " fill-rule=\"evenodd\"";
        out_ += style + "/>\n";
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // toAlignedRect widens the source rectangle to whole pixels before cropping. The crop is
        // encoded as PNG in memory and embedded as a base64 data URI. If encoding fails, nothing
        // is written and no group is opened.
        if (!image.copy(source.toAlignedRect()).save(&buffer, "PNG"))
            return;
        EnterShapes();
        out_ += "<image x=\"" + Number(r.x()) + "\" y=\"" + Number(r.y()) + "\" width=\"" +
                Number(r.width()) + "\" height=\"" + Number(r.height()) +
                "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
                png.toBase64() + "\"/>\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        // A run of only white space, or a run drawn with no pen, writes nothing. Text is filled
        // with the pen's colour, since QPainter draws text with the pen.
        if (text.trimmed().isEmpty() || pen_.style() == Qt::NoPen)
            return;
        EnterText(TextStyle());
        // Anchored at the middle of the run as Qt laid it out: a renderer whose font is wider
        // or narrower still centres it where Qt did.
        out_ += "<text x=\"" + Number(p.x() + item.width() / 2) + "\" y=\"" + Number(p.y()) +
                "\">" + Escaped(text) + "</text>\n";
    }

private:
    // The attributes of a shape: its fill (when filled and the brush has one) and its stroke.
    // Empty when nothing would show.
    QByteArray ShapeStyle(bool filled) const {
        QByteArray style;
        // Unfilled shapes, and brushes with no style, get fill="none" so they do not take SVG's
        // default black fill.
        const std::optional<QColor> fill = filled ? BrushColour(brush_) : std::nullopt;
        style += fill ? ColourAttributes("fill", *fill, opacity_) : QByteArray(" fill=\"none\"");
        // Without a visible pen, the shape shows only through its fill. With neither, the empty
        // result tells the caller to skip it.
        if (pen_.style() == Qt::NoPen || pen_.brush().style() == Qt::NoBrush) {
            return fill ? style : QByteArray();
        }
        style += ColourAttributes("stroke", pen_.color(), opacity_);
        const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
        style += " stroke-width=\"" + Number(width) + '"';
        // A cosmetic pen is as wide whatever the transform.
        if (pen_.isCosmetic())
            style += " vector-effect=\"non-scaling-stroke\"";
        if (pen_.style() != Qt::SolidLine) {
            QByteArray dashes;
            // Qt gives dash lengths in pen widths, so each is multiplied by the width: a pattern
            // of 4 and 2 on a 0.5 pen gives "2,1".
            for (const double d : pen_.dashPattern()) {
                if (!dashes.isEmpty())
                    dashes += ',';
                AppendNumber(dashes, d * width);
            }
            if (!dashes.isEmpty())
                style += " stroke-dasharray=\"" + dashes + '"';
        }
        return style;
    }

    QByteArray TextStyle() {
        // The font part is rebuilt only when the font differs from the one last styled. The colour
        // part is rebuilt on every call, since the pen may change between runs in one font.
        if (!(font_ == styledFont_)) {
            styledFont_ = font_;
            // The family Qt actually drew with (a face name may stand for another family),
            // then a generic one for a renderer that lacks it.
            QString family = QFontInfo(font_).family();
            // Quotes are removed because the family is written inside single quotes within a
            // double-quoted attribute.
            family.remove('\'').remove('"');
            // A pixel size is already in units. A point size is converted at 72 points to the
            // inch: 12 points at 96 units per inch gives 16.
            const double size = font_.pixelSize() > 0 ? font_.pixelSize()
                                                      : font_.pointSizeF() * unitsPerInch_ / 72.0;
            fontStyle_ = " font-family=\"'" + Escaped(family) + "', serif\" font-size=\"" +
                         Number(size) + '"';
            if (font_.weight() != QFont::Normal)
                fontStyle_ += " font-weight=\"" + QByteArray::number(int(font_.weight())) + '"';
            if (font_.italic())
                fontStyle_ += " font-style=\"italic\"";
        }
        // EnterText compares this whole string, colour included. Runs of one colour and font
        // therefore share a group, and a change of colour opens a new one.
        return ColourAttributes("fill", pen_.color(), opacity_) + " stroke=\"none\"" +
               " text-anchor=\"middle\"" + fontStyle_;
    }

    QByteArray TransformAttribute() const {
        // The identity transform writes no attribute. Otherwise Qt's m11 m12 m21 m22 dx dy fill
        // SVG's matrix(a b c d e f) in that order, each rounded to hundredths.
        if (transform_.isIdentity())
            return {};
        return " transform=\"matrix(" + Number(transform_.m11()) + ' ' + Number(transform_.m12()) +
               ' ' + Number(transform_.m21()) + ' ' + Number(transform_.m22()) + ' ' +
               Number(transform_.dx()) + ' ' + Number(transform_.dy()) + ")\"";
    }

    // Opens the groups the next element needs: the clip (in the drawing's units), then the
    // transform with, for text, its colour and font.
    void EnterClip() {
        if (clipOpen_ && openClip_ == clip_)
            return;
        CloseClip();
        openClip_ = clip_;
        clipOpen_ = true;
        // Without a clip, a plain group still opens, so CloseClip can always write one closing tag
        // for an open clip group.
        if (!clip_) {
            out_ += "<g>\n";
            return;
        }
        // Ids count up from c1 and restart in begin(), so each clip path in a document has its own
        // id.
        const QByteArray id = "c" + QByteArray::number(++clipCount_);
        out_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Number(clip_->x()) + "\" y=\"" +
                Number(clip_->y()) + "\" width=\"" + Number(clip_->width()) + "\" height=\"" +
                Number(clip_->height()) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    }
    void CloseClip() {
        CloseInner();
        if (clipOpen_)
            out_ += "</g>\n";
        clipOpen_ = false;
    }
    void CloseInner() {
        if (innerOpen_)
            out_ += "</g>\n";
        innerOpen_ = false;
    }
    void EnterInner(const QByteArray& transform, const QByteArray& textStyle) {
        EnterClip();
        // Reuses the open inner group when both its transform and text style strings match.
        // Otherwise it closes that group and opens one carrying both.
        if (innerOpen_ && openTransform_ == transform && openTextStyle_ == textStyle)
            return;
        CloseInner();
        openTransform_ = transform;
        openTextStyle_ = textStyle;
        innerOpen_ = true;
        out_ += "<g" + transform + textStyle + ">\n";
    }
    void EnterShapes() {
        // Shapes carry their own colours: any open group with their transform will do.
        const QByteArray transform = TransformAttribute();
        // A shape may join a text group, because its own fill and stroke attributes override the
        // ones it inherits; only the clip and transform must match. innerOpen_ implies an open
        // clip group, since EnterInner opens the clip first.
        if (innerOpen_ && openClip_ == clip_ && openTransform_ == transform)
            return;
        EnterInner(transform, {});
    }
    void EnterText(const QByteArray& style) { EnterInner(TransformAttribute(), style); }

    QSizeF size_;
    double unitsPerInch_;
    QString title_;
    QString description_;
    QByteArray out_;

    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    double opacity_ = 1.0;
    std::optional<QRectF> clip_;

    QFont styledFont_{QString("\x01")}; // no real font: the first text styles its font
    QByteArray fontStyle_;
    bool clipOpen_ = false;
    std::optional<QRectF> openClip_;
    bool innerOpen_ = false;
    QByteArray openTransform_;
    QByteArray openTextStyle_;
    int clipCount_ = 0;
};

// A non-positive unitsPerInch falls back to 96. The engine is built from the members, which are
// declared before engine_ and so are already set.
SvgPicture::SvgPicture(const QSizeF& size, double unitsPerInch, QString title, QString description)
    : size_(size), unitsPerInch_(unitsPerInch > 0 ? unitsPerInch : 96.0),
      engine_(std::make_unique<SvgPaintEngine>(size_, unitsPerInch_, std::move(title),
                                               std::move(description))) {}

SvgPicture::~SvgPicture() = default;

QPaintEngine* SvgPicture::paintEngine() const {
    return engine_.get();
}

QByteArray SvgPicture::Bytes() const {
    return engine_->Bytes();
}

// Reports sizes in whole units rounded up (100.2 gives 101), millimetres from unitsPerInch (960
// units at 96 gives 254), and units per inch as the resolution. Fonts given in points are sized
// from that resolution.
int SvgPicture::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return static_cast<int>(std::ceil(size_.width()));
    case PdmHeight:
        return static_cast<int>(std::ceil(size_.height()));
    case PdmWidthMM:
        return static_cast<int>(std::lround(size_.width() * 25.4 / unitsPerInch_));
    case PdmHeightMM:
        return static_cast<int>(std::lround(size_.height() * 25.4 / unitsPerInch_));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return static_cast<int>(std::lround(unitsPerInch_));
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace tavlon::gui
