/*
 * Picks each cell's colours and the control's background from the model's selection, the colour
 * settings, and the control's enabled and focus state.
 */
#include "acc/kikan_paint.h"

#include "acc/kikan_model.h"

namespace suirei::acc {

TCellPaint CellPaint(const TKikanModel& model, const TKikanColors& colors, int cell,
                     bool controlEnabled) {
  const bool selected = model.CellSelected(cell);
  if (!controlEnabled)
    return {selected ? colors.DisabelColor : kColorBtnFace, kColorGray};
  if (selected) return {colors.BackColor, colors.FontColor};
  // Confirmed months take their own colours only when the control is enabled and the cell is not
  // selected.
  if (colors.KakuteiMode && cell < colors.KakuteiMNo)
    return {colors.KakuteiBackColor, colors.KakuteiFontColor};
  return {};
}

int KikanBackground(bool focused) { return focused ? kColorGray : kColorBtnFace; }

}  // namespace suirei::acc
