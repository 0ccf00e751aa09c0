#include "console/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/screen.h"
#include "failure/failure.h"

namespace quarlow {

namespace {

std::vector<Figure>* tracing = nullptr;

struct Pixel {
    int x = 0;
    int y = 0;
};

// Nearest whole number, a half going to the even neighbour, held as a 16-bit value. The
// remainder's quotient is rounded exactly that way whatever the floating-point rounding mode,
// and value - remainder is exact. Values beyond the 16-bit range (never produced by the game)
// are held at its ends.
int toPixelCoordinate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    float whole = std::isinf(value) ? value : value - std::remainder(value, 1.0f);
    return static_cast<int>(std::clamp(whole, float{INT16_MIN}, float{INT16_MAX}));
}

Pixel toPixel(Point point) {
    return {toPixelCoordinate(point.x), toPixelCoordinate(point.y)};
}

// numerator / denominator (denominator > 0) to the nearest whole number, halves to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
        quotient += 1;
    }
    return quotient;
}

constexpr int leftOf = 1;
constexpr int rightOf = 2;
constexpr int above = 4;
constexpr int below = 8;
constexpr int lastX = screenWidth - 1;
constexpr int lastY = screenHeight - 1;

int outsideCode(Pixel p) {
    int code = 0;
    if (p.x < 0) {
        code |= leftOf;
    } else if (p.x > lastX) {
        code |= rightOf;
    }
    if (p.y < 0) {
        code |= above;
    } else if (p.y > lastY) {
        code |= below;
    }
    return code;
}

// Where the line from `from` to `to` crosses the screen edge named by `edge` (one bit of
// `from`'s outside code), the other coordinate rounded to the nearest pixel.
Pixel crossing(Pixel from, Pixel to, int edge) {
    std::int64_t dx = to.x - from.x;
    std::int64_t dy = to.y - from.y;
    if (edge & (leftOf | rightOf)) {
        int x = (edge & leftOf) ? 0 : lastX;
        std::int64_t num = dy * (x - from.x);
        std::int64_t den = dx;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        return {x, static_cast<int>(from.y + roundedQuotient(num, den))};
    }
    int y = (edge & above) ? 0 : lastY;
    std::int64_t num = dx * (y - from.y);
    std::int64_t den = dy;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return {static_cast<int>(from.x + roundedQuotient(num, den)), y};
}

// Cuts the line down to the part on the screen; false when none of it is.
bool clipToScreen(Pixel& a, Pixel& b) {
    for (;;) {
        int codeA = outsideCode(a);
        int codeB = outsideCode(b);
        if ((codeA | codeB) == 0) {
            return true;
        }
        if ((codeA & codeB) != 0) {
            return false;
        }
        // The crossing lies between the two ends, so each step settles one edge for good.
        if (codeA != 0) {
            a = crossing(a, b, codeA & -codeA);
        } else {
            b = crossing(b, a, codeB & -codeB);
        }
    }
}

// Sets the pixels of a line that lies on the screen, from the end with the smaller x so
// that both directions give the same pixels. The minor axis steps once the exact line has
// moved a quarter of a pixel past the current one, hence the start value 4|dy| - dx.
void plotLine(Pixel a, Pixel b) {
    if (b.x < a.x) {
        std::swap(a, b);
    }
    int dx = b.x - a.x;
    int dy = std::abs(b.y - a.y);
    int stepY = b.y < a.y ? -screenWidth : screenWidth;
    std::uint8_t* pixel = writablePixels() + a.y * screenWidth + a.x;
    if (dy == 0) {
        std::memset(pixel, foregroundColour, dx + 1);
        return;
    }
    if (dx == 0) {
        *pixel = foregroundColour;
        for (int k = 1; k <= dy; ++k) {
            pixel += stepY;
            *pixel = foregroundColour;
        }
        return;
    }
    bool steep = dy >= dx;
    int major = steep ? dy : dx;
    int minor = steep ? dx : dy;
    int majorStep = steep ? stepY : 1;
    int e = 4 * minor - major;
    *pixel = foregroundColour;
    for (int k = 1; k <= major; ++k) {
        if (e >= 0) {
            pixel += 1 + stepY;
            e += 4 * (minor - major);
        } else {
            pixel += majorStep;
            e += 4 * minor;
        }
        *pixel = foregroundColour;
    }
}

void drawClipped(Pixel a, Pixel b) {
    if (clipToScreen(a, b)) {
        plotLine(a, b);
    }
}

void startFigure(Figure::Kind kind, Point first, Point second) {
    if (!graphicsModeSet()) {
        throw Failure(FailureKind::IllegalFunctionCall);
    }
    if (tracing != nullptr) {
        tracing->push_back({kind, first, second});
    }
}

}  // namespace

void drawLine(Point first, Point second) {
    startFigure(Figure::Kind::Line, first, second);
    drawClipped(toPixel(first), toPixel(second));
}

void drawBox(Point first, Point second) {
    startFigure(Figure::Kind::Box, first, second);
    Pixel p1 = toPixel(first);
    Pixel p2 = toPixel(second);
    drawClipped({p1.x, p2.y}, {p2.x, p2.y});
    drawClipped({p1.x, p1.y}, {p2.x, p1.y});
    drawClipped({p2.x, p1.y}, {p2.x, p2.y});
    drawClipped({p1.x, p1.y}, {p1.x, p2.y});
}

void traceFigures(std::vector<Figure>* trace) {
    tracing = trace;
}

}  // namespace quarlow
