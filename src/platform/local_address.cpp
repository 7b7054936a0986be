/*
 * Reads the system's list of network interfaces to find this machine's IPv4 addresses and the
 * broadcast addresses of its networks. Each function fetches the list afresh and frees it before
 * returning. A failed fetch yields no address, or false for an address that isn't loopback.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

#include "platform/net_transport.h"

namespace kv {

std::optional<std::string> FindLocalAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    // An interface may be listed without an address, so the pointer is tested before the family.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    if ((ntohl(address.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

bool IsOwnMachineAddress(std::uint32_t host) {
  // The whole 127 block is loopback, though the interface list may name only 127.0.0.1.
  if ((ntohl(host) >> 24) == 127) return true;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool own = false;
  for (const ifaddrs* entry = list; entry && !own; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    own = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr == host;
  }
  freeifaddrs(list);
  return own;
}

// An address added without a broadcast address of its own is listed with itself in that place; its
// network's all-ones address still reaches every machine on it.
std::vector<std::uint32_t> FindBroadcastAddresses() {
  std::vector<std::uint32_t> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  const auto ipv4 = [](const sockaddr* address) -> std::optional<std::uint32_t> {
    if (!address || address->sa_family != AF_INET) return std::nullopt;
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
  };
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    constexpr unsigned kWanted = IFF_UP | IFF_BROADCAST;
    if ((entry->ifa_flags & kWanted) != kWanted || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    const std::optional<std::uint32_t> address = ipv4(entry->ifa_addr);
    const std::optional<std::uint32_t> mask = ipv4(entry->ifa_netmask);
    if (!address || !mask) continue;
    std::uint32_t broadcast = ipv4(entry->ifa_broadaddr).value_or(0);
    if (broadcast == 0 || broadcast == *address) broadcast = *address | ~*mask;
    if (broadcast == *address) continue;  // A network of one.
    // Two addresses on one network share a broadcast address, which is kept once.
    if (std::ranges::find(found, broadcast) == found.end()) found.push_back(broadcast);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace kv
