// SPDX-License-Identifier: MIT
#include "app/shared/message_font.h"

#include "app/shared/platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace arb {

namespace {

// The longest face name, in bytes, that AdoptMessageFont keeps.
constexpr std::size_t kMaxFaceBytes = 31;

// Rounds the primary screen's logical vertical DPI; without a GUI application or a primary screen
// it gives 96.
int ScreenPixelsPerInch() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = app->primaryScreen()) {
            return qRound(screen->logicalDotsPerInchY());
        }
    }
    return 96;
}

// Cuts to at most kMaxFaceBytes without splitting a UTF-8 sequence.
std::string CutFace(std::string face) {
    // Anything after an embedded NUL is dropped first, so the length check measures only the name
    // itself.
    if (const auto nul = face.find('\0'); nul != std::string::npos) {
        face.resize(nul);
    }
    if (face.size() <= kMaxFaceBytes) {
        return face;
    }
    std::size_t end = kMaxFaceBytes;
    // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the cut
    // lands on the lead byte and drops that character whole. Example: a 2-byte character at bytes
    // 30 and 31 gives end 30, leaving a 30-byte face.
    while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) {
        --end;
    }
    face.resize(end);
    return face;
}

// The current size in points: the point size if the font has one, else its pixel size at the
// screen's DPI (12 px at 96 dpi gives 9), else 0.
int CurrentPoints(const QFont& font) {
    if (font.pointSize() > 0) {
        return font.pointSize();
    }
    if (font.pixelSize() > 0) {
        return MulDiv(font.pixelSize(), 72, ScreenPixelsPerInch());
    }
    return 0;
}

} // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    // Two ints cannot overflow a 64-bit product. Rounding works on magnitudes, so halves go away
    // from zero, and the sign is put back after.
    const std::int64_t product = std::int64_t{a} * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(product));
    const std::uint64_t divisor = static_cast<std::uint64_t>(std::llabs(std::int64_t{c}));
    // Adding half the divisor rounds: MulDiv(5, 1, 2) gives (5 + 1) / 2 = 3, and MulDiv(-5, 1, 2)
    // gives -3.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    const int q = static_cast<int>(quotient);
    return negative ? -q : q;
}

int MessageFontPoints(int lfHeight) {
    // -0.75 * h = (-3 * h) / 4, exact in integers; round halves to the even neighbour.
    const std::int64_t n = -3 * std::int64_t{lfHeight};
    std::int64_t q = n / 4;
    std::int64_t r = n % 4;
    // C++ division truncates toward zero, so a negative n is moved to floor division, keeping r in
    // 0..3. Example: lfHeight 5 gives n -15, q -3 and r -3, then q -4 and r 1.
    if (r < 0) { // floor division
        r += 4;
        q -= 1;
    }
    // Example: lfHeight -14 gives q 10 and r 2; q is even, so 10.5 stays 10. lfHeight -10 gives q
    // 7 and r 2, which rounds up to 8.
    if (r > 2 || (r == 2 && (q & 1) != 0)) {
        q += 1;
    }
    return static_cast<int>(q);
}

FontChoice AdoptMessageFont(const std::optional<MessageFontInfo>& system,
                            const FontChoice& current) {
    // Without a system answer, abs turns a negative (cell-height) size into a positive one.
    if (!system) {
        return {"Tahoma", std::abs(current.points)};
    }
    std::string face = CutFace(system->faceName);
    if (face.empty())
        face = current.face;
    return {std::move(face), MessageFontPoints(system->lfHeight)};
}

std::optional<MessageFontInfo> MessageFontOf(const QFont& desktop, int screenPixelsPerInch) {
    constexpr int kDesignPixelsPerInch = 96;
    MessageFontInfo info;
    info.faceName = desktop.family().toStdString();
    // Pixels are rescaled from the screen's DPI to 96, which is the factor MessageFontPoints
    // assumes. Example: 20 px at 120 dpi gives lfHeight -16, then 12 points.
    if (desktop.pixelSize() > 0) {
        info.lfHeight = -MulDiv(desktop.pixelSize(), kDesignPixelsPerInch, screenPixelsPerInch);
    } else if (desktop.pointSizeF() > 0) {
        // Points go straight to 96-dpi pixels: 9 pt gives -12.
        info.lfHeight = -qRound(desktop.pointSizeF() * kDesignPixelsPerInch / 72.0);
    } else if (info.faceName.empty()) {
        return std::nullopt;
    }
    return info;
}

std::optional<MessageFontInfo> QueryDesktopMessageFont() {
    // QFontDatabase and screens need a QGuiApplication; a plain QCoreApplication gets no answer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    return MessageFontOf(QFontDatabase::systemFont(QFontDatabase::GeneralFont),
                         ScreenPixelsPerInch());
}

void UseMessageFont(QFont& font, const std::optional<MessageFontInfo>& system) {
    const FontChoice chosen =
        AdoptMessageFont(system, {font.family().toStdString(), CurrentPoints(font)});
    font.setFamily(QString::fromStdString(chosen.face));
    // Positive points set a point size; a negative value is a cell height and is set in pixels;
    // zero takes QFont's default point size, or 9.
    if (chosen.points > 0) {
        font.setPointSize(chosen.points);
    } else if (chosen.points < 0) {
        // A cell height; Qt sizes by character height, the nearest it offers.
        font.setPixelSize(ControlPixelHeight(-chosen.points, ScreenPixelsPerInch()));
    } else {
        // Size 0: the font system's default height.
        font.setPointSizeF(QFont().pointSizeF() > 0 ? QFont().pointSizeF() : 9.0);
    }
}

void UseSystemMessageFont(QFont& font) {
    UseMessageFont(font, platform::SystemMessageFont());
}

} // namespace arb
