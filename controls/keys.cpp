#include "controls/keys.h"

#include <QKeyEvent>

int window_key_code(const QKeyEvent* e) {
  if (!e) return 0;
  if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return 0;
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: return 13;
    case Qt::Key_Enter: return 3;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 28;
    case Qt::Key_Right: return 29;
    case Qt::Key_Up: return 30;
    case Qt::Key_Down: return 31;
    default: break;
  }
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  // A character beyond the 16-bit range arrives as a surrogate pair: its code
  // is that of the whole character, not of its first half.
  if (t.size() > 1 && t.at(0).isHighSurrogate() && t.at(1).isLowSurrogate())
    return static_cast<int>(QChar::surrogateToUcs4(t.at(0), t.at(1)));
  return t.at(0).unicode();
}
