#pragma once

namespace QuarrixSDKSlim {

class LevelsVariablesEditorBase {
  public:
    virtual ~LevelsVariablesEditorBase() = default;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

// The levels group has no fields yet; the key is accepted so the asset can hold it.
class LevelsVariablesEditor : public QuarrixSDKSlim::LevelsVariablesEditorBase {};

} // namespace glidepath
