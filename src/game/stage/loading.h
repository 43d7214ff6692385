// The loading screen: AnimatedProgressbar, a bar cut (not squeezed) to its fill with a
// scrolling pattern, and LoadSceneScript, which fills it at three speeds and then loads the
// game scene.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ui/image.h"

namespace vindrel {

class AnimatedProgressbar : public Component {
  public:
    Ref<RawImage> m_barUI;
    float m_speed = 0.002f;  // pattern scroll per frame (uv units)

    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float value);

  protected:
    void Awake() override { Init(); }
    void Update() override;

  private:
    void Init();
    float m_fillAmount = 0;
    float m_initUvRectWidth = 1;
    bool m_isInit = false;
};

class LoadSceneScript : public Component {
  public:
    Ref<AnimatedProgressbar> _progressBar;
    std::string _firstGameSceneName = "GameScene";
    static constexpr float _period1 = 0.1f, _period2 = 0.3f;
    static constexpr float speed1 = 0.1f, speed2 = 0.3f, speed3 = 0.5f;
    float _amount = 0;

  protected:
    void Update() override;

  private:
    bool loading_ = false;
};

}  // namespace vindrel
