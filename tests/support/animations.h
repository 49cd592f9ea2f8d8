// A document with its animation, and what the animation has announced.

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "document/animation/animation.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf {

class AnimationTest : public DocumentTest, private SListener {
 protected:
  static constexpr int32_t kSet = kActiveFrameSet;

  AnimationTest() { image.AddListener(this); }

  // The last characters of the codes of the animation's messages since the last call.
  std::string TakeMessages() { return std::exchange(messages_, {}); }

  // A copy of the document, which is then shown.
  void AppendFrame(int32_t delay = 0) {
    animation.NewFrame(kAppendFrame, delay, FrameDisposal::kAutomatic, kSet);
  }

  std::vector<int32_t> Delays(int32_t set = kSet) const {
    std::vector<int32_t> delays;
    for (int32_t position = 0; position < animation.GetFrameCount(set); ++position) {
      delays.push_back(animation.GetFrameDelay(position, set));
    }
    return delays;
  }

  LayerSettings StateIn(int32_t position, const CLayer& layer, int32_t set = kSet) const {
    return animation.GetLayerStateInFrame(layer.GetID(), position, set);
  }

  CImage image{16, 16};
  Teluvar::Animation& animation = GetAnimation(image);

 private:
  void ListenToMessage(MessageID id, void*) override {
    if (id >= FourCC("anm0") && id <= FourCC("anm9")) messages_ += static_cast<char>(id);
  }

  std::string messages_;
};

}  // namespace gvf
