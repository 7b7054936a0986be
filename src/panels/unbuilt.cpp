// Neutral bodies for what other folders already call here and is still to be written.

#include "panels/game_panel.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/icon_choice_panel.h"
#include "panels/menu_panels.h"
#include "panels/picture_panel.h"
#include "panels/selection_panels.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"

namespace kv {

  return {};
}
  return {};
}
  return {};
}

}  // namespace kv
