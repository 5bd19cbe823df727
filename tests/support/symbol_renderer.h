// Draws module matrices into PixelImages, with the distortions a camera or
// scanner adds, and reports exactly where the symbol landed.
//
// Picture coordinates follow PixelImage: x to the right, y upwards, y = 0 the
// bottom row. Pixel (x, y) is the unit square centred on the integer point
// (x, y), so a symbol edge on a pixel boundary has a half-integer coordinate.
//
// Fit coordinates (u, v) put the symbol on the unit square in reading
// position: (0, 0) is the finder corner where the solid column (matrix column
// 0) meets the solid row (matrix row rows - 1), u runs along the solid row and
// v along the solid column. The matrix's module (row, col) covers
// u in [col, col + 1] / cols and v in [rows - 1 - row, rows - row] / rows.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/vec2.h"
#include "image/pixel_image.h"
#include "support/zint_symbol.h"

namespace ecc200::testing {

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A module by its matrix position (row 0 = top row as zint prints it).
struct ModuleCell {
    int row = 0;
    int col = 0;
};

// Corner indices of RenderedSymbol::corners and RenderOptions::cornerOffsets.
enum SymbolCorner { kBottomLeft = 0, kBottomRight = 1, kTopRight = 2, kTopLeft = 3 };

struct RenderOptions {
    // --- Geometry of the symbol ---
    double moduleSize = 6.0;       // pixels per module side (any positive real)
    double rotationDegrees = 0.0;  // counter-clockwise as the picture is seen (y up)
    // Added to the four outer corners after rotation and placement, in pixels,
    // indexed by SymbolCorner. Any set other than a common shift makes the
    // mapping from the symbol square projective.
    Vec2 cornerOffsets[4] = {};
    // Where the centre of the undistorted symbol goes. Without it the symbol
    // is centred in a picture of given size, or placed by the auto-fit.
    bool hasCenter = false;
    Vec2 center = {0.0, 0.0};

    // Uneven module pitch, as dot and thermal printers make it: the inner
    // boundaries between columns (rows) move by up to this many modules,
    // smoothly varying and chosen by the seed; the outline stays. Module
    // positions reported below (symbolPoint, moduleCenter) ignore the drift.
    double columnDrift = 0.0;
    double rowDrift = 0.0;
    // Drawn mirrored left to right within its outline (a symbol seen from the
    // back of a transparent label), after the damage (flipped modules name
    // positions of the matrix as given); corners and fit coordinates stay.
    bool mirrored = false;
    // Above 0: dark modules are drawn as round dots of this diameter in
    // modules (below 1 they do not touch), as dot-peen and ink-jet marks are.
    double dotDiameter = 0.0;
    // Print growth: every dark module's square grows by half this many
    // modules on each side (negative: shrinks), as ink spread or a thin
    // mark makes it; the outline stays. Square modules only.
    double darkGrowth = 0.0;
    // Given module boundaries in modules (cols + 1 values from 0 to cols,
    // rows + 1 from 0 to rows, rows counted from the bottom), e.g. one column
    // moved by a known distance; they replace the drift when sized so.
    std::vector<double> columnEdges;
    std::vector<double> rowEdges;

    // --- The picture ---
    // Both 0: auto-fit, the picture is the symbol's bounding box grown by the
    // quiet zone on every side. Otherwise both must be positive.
    int pictureWidth = 0;
    int pictureHeight = 0;
    double quietZone = 2.0;  // in modules; only used by the auto-fit

    // --- Appearance ---
    RgbColor foreground = {0, 0, 0};        // dark modules
    RgbColor background = {255, 255, 255};  // light modules and the surroundings
    bool invert = false;                    // swaps the two colours everywhere
    int supersampling = 4;   // samples per pixel along each axis (1 = aliased)
    double blurSigma = 0.0;  // Gaussian blur, standard deviation in pixels
    double noiseSigma = 0.0; // Gaussian noise per channel, in grey levels

    // --- Damage ---
    std::vector<ModuleCell> flippedModules;  // drawn with the other colour
    int randomFlips = 0;  // further distinct modules flipped, chosen by the seed
    uint32_t seed = 1;    // same options and seed, same picture
};

struct RenderedSymbol {
    PixelImage* image = nullptr;  // null on failure; the caller destroys it
    // Outer corners of the symbol in picture coordinates, indexed by
    // SymbolCorner: bottom-left = finder corner, bottom-right = far end of the
    // solid row, top-right = where the two alternating edges meet, top-left =
    // far end of the solid column.
    Vec2 corners[4] = {};
    int rows = 0;
    int cols = 0;
    // Fit to picture: [x' y' w] = h x [u v 1] (column vector), x = x'/w, y = y'/w.
    double fitToPicture[3][3] = {};
    std::vector<ModuleCell> flipped;  // every module drawn with the other colour
    // Boundaries of the columns (left to right) and rows (bottom to top) in
    // modules: 0, 1, ..., cols unless columnDrift (rowDrift) moved them.
    std::vector<double> columnEdges;
    std::vector<double> rowEdges;
};

// One symbol; see RenderOptions for the defaults. Fails (null image) for an
// empty matrix, a non-positive module size, a picture size of which only
// one side is given, a degenerate or folded outline, or a picture larger
// than 16384 pixels on a side.
RenderedSymbol renderSymbol(const ModuleMatrix& matrix, const RenderOptions& options);

// Picture coordinates of fit point (u, v) of a rendered symbol.
Vec2 symbolPoint(const RenderedSymbol& symbol, double u, double v);
// Picture coordinates of the centre of matrix module (row, col).
Vec2 moduleCenter(const RenderedSymbol& symbol, int row, int col);

// Several symbols in one picture, drawn in order (a later one covers an
// earlier one where they overlap).
struct SymbolInPicture {
    const ModuleMatrix* matrix = nullptr;
    // Used per symbol: geometry (module size, rotation, offsets, centre),
    // foreground, background (the colour of its light modules), invert and
    // damage (with its own seed).
    RenderOptions options;
};

struct RenderedPicture {
    PixelImage* image = nullptr;          // null on failure; the caller destroys it
    std::vector<RenderedSymbol> symbols;  // geometry only: their image is null
};

// Used from picture: size or auto-fit and quiet zone, background and invert
// for the surroundings, supersampling, blur, noise and the seed of the noise.
// With a given picture size, a symbol without hasCenter is centred.
RenderedPicture renderSymbols(const std::vector<SymbolInPicture>& symbols, const RenderOptions& picture);

// Blur and noise of renderSymbols applied to a whole picture, e.g. one
// composed of a background and pasted symbols, as a camera would add them.
void blurPicture(PixelImage& image, double sigma);
void addPictureNoise(PixelImage& image, double sigma, uint32_t seed);

}  // namespace ecc200::testing
