/*
 * Drives the loading bar and then starts the game scene. Each frame the script pushes its amount
 * into the bar, which narrows the image and its uv window by one factor.
 */
#include "game/stage/loading.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

void AnimatedProgressbar::Init() {
    if (m_isInit) return;
    // Set first, because SetFillAmount below calls Init again.
    m_isInit = true;
    if (m_barUI) m_initUvRectWidth = m_barUI->uvRect().width;
    SetFillAmount(m_fillAmount);
}

void AnimatedProgressbar::SetFillAmount(float value) {
    Init();
    m_fillAmount = std::clamp(value, 0.f, 1.f);
    if (!m_barUI) return;
    RectTransform& t = m_barUI->transform();
    Vec3 s = t.localScale();
    t.SetLocalScale({m_fillAmount, s.y, s.z});
    Rect uv = m_barUI->uvRect();
    uv.width = m_initUvRectWidth * m_fillAmount;
    m_barUI->SetUvRect(uv);
}

void AnimatedProgressbar::Update() {
    if (!m_barUI) return;
    Rect uv = m_barUI->uvRect();
    uv.x -= m_speed;  // per frame, by design: the pattern scrolls at the frame rate
    m_barUI->SetUvRect(uv);
}

void LoadSceneScript::Update() {
    if (loading_) return;
    if (_progressBar) _progressBar->SetFillAmount(std::min(_amount, 1.f));
    if (_amount >= 1) {
        loading_ = true;
        world().LoadScene(_firstGameSceneName);
        return;
    }
    // With 0.1, 0.3 and 0.5 per second the three stretches last about 1, 0.67 and 1.4 seconds.
    float speed = _amount < _period1 ? speed1 : _amount < _period2 ? speed2 : speed3;
    _amount += time().deltaTime * speed;
}

}  // namespace vindrel
