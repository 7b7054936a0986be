/*
 * Turns a password into a slow, salted Argon2id digest and compares digests, so the record never
 * holds the password itself. Setting and checking both go through MakeDigest, which ties the
 * result to the hero's identity: change the identity and the stored digest no longer matches.
 */
#include "heroes/hero_password.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "heroes/hero_record.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

using Digest = decltype(HeroRecord::passwordDigest);

// Stored digests depend on these two, so they must not follow the library's recommendations.
constexpr int kPasses = 2;
constexpr std::size_t kMemory = 64 << 20;

std::optional<Digest> MakeDigest(const HeroRecord& hero, std::string_view password) {
  std::string folded(password);
  std::ranges::transform(folded, folded.begin(), FoldCase);
  // The identity fills the front of the salt and the rest stays zero, so one hero gets the same
  // salt on each call.
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  std::ranges::copy(hero.identity, salt.begin());

  std::array<unsigned char, crypto_pwhash_BYTES_MIN> hash{};
  if (sodium_init() < 0 ||
      crypto_pwhash(hash.data(), hash.size(), folded.data(), folded.size(), salt.data(), kPasses,
                    kMemory, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  constexpr int kAlphabet = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::array<char, sodium_base64_ENCODED_LEN(crypto_pwhash_BYTES_MIN, kAlphabet)> letters{};
  return Digest(
      sodium_bin2base64(letters.data(), letters.size(), hash.data(), hash.size(), kAlphabet));
}

}  // namespace

bool SetHeroPassword(HeroRecord& hero, std::string_view password) {
  // Removal yields an empty Digest, not nullopt, so it counts as success and overwrites the old
  // one.
  const std::optional<Digest> digest = password.empty() ? Digest() : MakeDigest(hero, password);
  if (digest) hero.passwordDigest = *digest;
  return digest.has_value();
}

bool IsHeroPassword(const HeroRecord& hero, std::string_view password) {
  // When MakeDigest fails, its nullopt equals no stored digest and the password is refused.
  return hero.passwordDigest.IsEmpty() || MakeDigest(hero, password) == hero.passwordDigest;
}

bool HasHeroPassword(const HeroRecord& hero) { return !hero.passwordDigest.IsEmpty(); }

}  // namespace kv
