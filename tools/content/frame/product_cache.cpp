/*
 * Stores the products of a job in one file named by its key: a CRC, then each product's fields,
 * with a byte count before those that vary in length. Find checks the CRC over all that follows
 * before it reads a field, and takes the fields in the order in which Keep writes them, so the two
 * must change together.
 */
#include "content/frame/product_cache.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

#include "core/text/format.h"
#include "platform/cipher.h"
#include "platform/files.h"

namespace kv::content {
namespace {

void WriteCounted(ByteWriter& file, ByteSpan bytes) {
  file.Write(static_cast<std::uint32_t>(bytes.size()));
  file.Append(bytes);
}

// False when the bytes run out, in the count or after it; `into` is then left as it was.
bool ReadCounted(ByteReader& file, auto& into) {
  std::uint32_t count = 0;
  const auto bytes = file.Read(count) ? file.Take(count) : std::nullopt;
  if (bytes) into.assign(bytes->begin(), bytes->end());
  return bytes.has_value();
}

}  // namespace

std::string Digest(std::string_view bytes) {
  // Sixteen bytes of hash become 32 digits, two for each byte: 0x0a gives "0a".
  std::array<std::uint8_t, crypto_generichash_BYTES_MIN> hash{};
  crypto_generichash(hash.data(), hash.size(), BytesOf(bytes).data(), bytes.size(), nullptr, 0);
  std::string digits;
  for (const std::uint8_t byte : hash) digits += Format("%02x", byte);
  return digits;
}

std::filesystem::path ProductCache::UsersFolder() {
  const auto variable = [](const char* name) {
    const char* const value = std::getenv(name);
    return std::filesystem::path(value != nullptr ? value : "");
  };
  const std::filesystem::path cache = variable("XDG_CACHE_HOME");
  // An empty XDG_CACHE_HOME counts as unset, and a relative path is resolved against the working
  // directory.
  return std::filesystem::absolute(cache.empty() ? variable("HOME") / ".cache" : cache) /
         "kestrava-vorundale-iii";
}

std::optional<std::vector<Product>> ProductCache::Find(const std::string& key) const {
  const Bytes bytes = ReadWholeFile((folder_ / key).native()).value_or(Bytes());
  ByteReader file(bytes);
  std::uint32_t check = 0;
  if (!file.Read(check) || check != CRCBlock(file.Rest())) return std::nullopt;

  // For a job that made nothing the file holds only the CRC; that gives an empty list, unlike the
  // nullopt of a miss.
  std::vector<Product> products;
  while (!file.Rest().empty()) {
    Product& product = products.emplace_back();
    if (!ReadCounted(file, product.path) || !file.Read(product.inArchive) ||
        !ReadCounted(file, product.entry) || !ReadCounted(file, product.content)) {
      return std::nullopt;
    }
  }
  return products;
}

void ProductCache::Keep(const std::string& key, const std::vector<Product>& products) const {
  ByteWriter body;
  for (const Product& product : products) {
    WriteCounted(body, BytesOf(product.path));
    body.Write(product.inArchive);
    WriteCounted(body, BytesOf(product.entry));
    WriteCounted(body, product.content);
  }
  ByteWriter file;
  file.Write(CRCBlock(body.Written()));
  file.Append(body.Written());
  MakeFolder(folder_.native());
  static_cast<void>(ReplaceFile((folder_ / key).native(), file.Written()));
}

}  // namespace kv::content
