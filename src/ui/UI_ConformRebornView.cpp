#include "ui/UI_ConformRebornView.h"

void UI_ConformRebornView::SetInfo(bool isDailyChallenge, int score) {
    openings_.push_back({isDailyChallenge, score});
}
