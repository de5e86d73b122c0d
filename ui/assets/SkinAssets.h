#pragma once
// Resource paths of the artwork compiled into the UI library.

namespace skinassets {

inline constexpr const char* kSkin = ":/skin/skin.bmp"; // 424 x 324, 8-bit indexed
// Glyph strips of the image buttons: up, disabled, pressed, side by side.
inline constexpr const char* kRight = ":/skin/br.png";      // 99 x 43
inline constexpr const char* kLeft = ":/skin/bl.png";       // 99 x 43
inline constexpr const char* kSearch = ":/skin/bs.png";     // 99 x 43
inline constexpr const char* kConvert = ":/skin/bgo.png";   // 99 x 43
inline constexpr const char* kAdd = ":/skin/badd.png";      // 156 x 41
inline constexpr const char* kStop = ":/skin/bgo-stop.png"; // 99 x 43, bgo while a batch runs
// Each picture above has a twin of twice the pixels beside it, named with
// "@2x" before the extension (skin@2x.bmp, br@2x.png, ...), for screens with
// a device pixel ratio above 1.
// Program icon, square PNGs.
inline constexpr const char* kIcon16 = ":/icons/trelvik-16.png";
inline constexpr const char* kIcon32 = ":/icons/trelvik-32.png";
inline constexpr const char* kIcon48 = ":/icons/trelvik-48.png";
inline constexpr const char* kIcon64 = ":/icons/trelvik-64.png";
inline constexpr const char* kIcon128 = ":/icons/trelvik-128.png";
inline constexpr const char* kIcon256 = ":/icons/trelvik-256.png";

} // namespace skinassets
