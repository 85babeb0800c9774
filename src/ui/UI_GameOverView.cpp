#include "ui/UI_GameOverView.h"

void UI_GameOverView::SetInfo(bool isDailyChallenge, int score) {
    openings_.push_back({isDailyChallenge, score});
}
