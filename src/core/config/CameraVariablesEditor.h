/*
 * Holds the camera's zoom settings: a base class with a zoom type and one sensitivity and limit
 * pair per type, and a game class that adds a fly-to-land transition value. Nothing here ties
 * ZoomType to a pair, so code using it must pick the matching one.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

namespace QuarrixSDKSlim {

// The values 1, 2 and 4 are separate bits, and 0 stays free for the unset state. That state has no
// row in the name table.
enum class eCameraZoomType : std::uint8_t {
    Dolly = 1,
    Ortho = 2,
    Perspective = 4,
};

inline constexpr std::array<std::pair<std::string_view, eCameraZoomType>, 3> k_CameraZoomTypeNames = {{
    {"Dolly", eCameraZoomType::Dolly},
    {"Ortho", eCameraZoomType::Ortho},
    {"Perspective", eCameraZoomType::Perspective},
}};

struct CameraZoomData {
    CameraZoomData() = default;
    CameraZoomData(float i_Sensitivity, engine::Vec2 i_Limits)
        : Sensitivity(i_Sensitivity), Limits(i_Limits) {}

    float Sensitivity = 0.0f;
    engine::Vec2 Limits{0.0f, 0.0f}; // lower, upper
};

class CameraVariablesEditorBase {
  public:
    virtual ~CameraVariablesEditorBase() = default;

    // No value of the enumeration is 0, so an unset zoom type reads as none.
    eCameraZoomType ZoomType = static_cast<eCameraZoomType>(0);
    CameraZoomData ZoomDolly{1.0f, {-5.0f, 5.0f}};
    CameraZoomData ZoomOrtho{1.0f, {2.0f, 5.0f}};
    CameraZoomData ZoomPerspective{20.0f, {25.0f, 90.0f}};
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class CameraVariablesEditor : public QuarrixSDKSlim::CameraVariablesEditorBase {
  public:
    float FlyToLandCamTransition = 2.0f;
};

} // namespace glidepath
