#pragma once

#include <vector>

namespace quarlow {

// A point in screen coordinates, single precision, not yet rounded.
struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A line or rectangle handed to the drawing operations, exactly as it was given.
struct Figure {
    enum class Kind { Line, Box };
    Kind kind = Kind::Line;
    Point first;
    Point second;
    friend bool operator==(const Figure&, const Figure&) = default;
};

// Draws a solid line in the foreground colour; both ends are included, coordinates round to
// nearest with halves to even (values beyond -32768..32767 are held at those ends), and the
// part off the screen is clipped: an end outside is moved to where the line crosses the edge,
// its other coordinate rounded the same way. The same pixels are set whichever end comes
// first. Fails with "Illegal function call" before setGraphicsMode.
void drawLine(Point first, Point second);

// Draws the outline of the rectangle with these opposite corners, in any order: the corners
// are rounded first, then each side is drawn and clipped as a line of its own.
void drawBox(Point first, Point second);

// While set, every figure drawn is also appended to `trace`; nullptr stops it. For the view's
// tests, which compare figures in the unrounded coordinates that no pixel shows.
void traceFigures(std::vector<Figure>* trace);

}  // namespace quarlow
