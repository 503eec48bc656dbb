// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <algorithm>
#include <cmath>

// Contrast as WCAG 2 measures it (relative luminance of linear sRGB), with
// normal vision and under the full-severity colour-vision simulations of
// Machado, Oliveira and Fernandes (2009), applied to linear RGB.
namespace veltrix::testing::wcag {

enum Vision { kNormal, kDeuteranopia, kProtanopia, kTritanopia };
inline constexpr Vision kVisions[] = {kNormal, kDeuteranopia, kProtanopia, kTritanopia};
inline constexpr const char* kVisionNames[] = {"normal", "deuteranopia", "protanopia", "tritanopia"};

inline double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

inline double Luminance(QRgb rgb, Vision vision) {
  static constexpr double kSim[4][3][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
      {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
      {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
  };
  const double in[3] = {Linear(qRed(rgb) / 255.0), Linear(qGreen(rgb) / 255.0), Linear(qBlue(rgb) / 255.0)};
  double out[3];
  for (int r = 0; r < 3; ++r)
    out[r] = std::clamp(kSim[vision][r][0] * in[0] + kSim[vision][r][1] * in[1] + kSim[vision][r][2] * in[2],
                        0.0, 1.0);
  return 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
}

inline double Contrast(QRgb a, QRgb b, Vision vision = kNormal) {
  const double la = Luminance(a, vision), lb = Luminance(b, vision);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace veltrix::testing::wcag
