/*
 * Plans every output of the rules: it reads the book, lays it out, and has the table, record and
 * text writers turn it into products for the workshop.
 */
#include "content/rules/rules_stage.h"

#include "content/rules/rules_reading.h"
#include "content/rules/rules_records.h"
#include "content/rules/rules_tables.h"
#include "content/rules/rules_texts.h"

namespace kv::content {
namespace {

constexpr std::string_view kSystemArchive = "Assets/Data/System.xcr";

// Nothing reads the rows of the item table yet; its sections must be there all the same.
constexpr std::string_view kItemTable = "[TREASURES]\n[SETS]\n[END]\n";

Bytes BytesOfText(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace

void PlanRules(Workshop& workshop) {
  const RulesBook book = ReadRulesBook(workshop);
  // Without any rules file nothing is planned, not even the fixed item table.
  if (book.files.empty()) return;
  const RulesLayout layout(book);

  // Products are gathered here first and handed over at the end, so a writer that throws leaves
  // the workshop with none of them.
  std::vector<Product> products;
  // Wraps a finished text as an entry of the system archive, which holds bytes.
  const auto table = [&](std::string_view name, std::string_view text) {
    products.push_back(
        Product::Entry(std::string(kSystemArchive), std::string(name), BytesOfText(text)));
  };
  table("Army.cfg", WriteArmyTable(layout));
  table("Building.cfg", WriteBuildingTable(layout));
  table("Item.cfg", kItemTable);
  for (const RulesFile& file : book.files) AddSideFiles(file, products);
  products.push_back(Product::TextFile("English/Names.cfg", WriteNameTable(layout)));
  products.push_back(Product::TextFile("English/Help.cfg", WriteHelpTable(layout)));
  for (Product& product : products) workshop.Add(std::move(product));
}

}  // namespace kv::content
