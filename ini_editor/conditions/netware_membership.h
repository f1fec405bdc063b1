#pragma once
#include <functional>
#include <memory>

#include "base/group_membership.h"
#include "conditions/requester.h"
#include "conditions/requester_state.h"

namespace ormiva {

/// Membership asked of a NetWare requester: owns the requester and the run's requester state.
class NetwareMembership : public GroupMembership {
 public:
  /// Produces the requester when the run starts; may report a problem and end the run.
  using RequesterSource = std::function<std::unique_ptr<Requester>(Console&)>;

  explicit NetwareMembership(RequesterSource source) : source_(std::move(source)) {}

  /// Obtains the requester and decides whether NetWare is available.
  void checkNetwareAvailable(Console& console) override;
  /// Runs the membership query; without NetWare (also before the start-up check) answers false.
  bool isGroupMember(const ShortText& group, Console& console, const Options& options) override;

 private:
  RequesterSource source_;
  std::unique_ptr<Requester> requester_;
  RequesterState state_;
};

/// Decides once, at start-up, whether NetWare can be asked anything: the IPX driver must answer,
/// and without VLM the shell must report a connection number other than 0. Sets
/// `state.netwareAvailable`.
void checkNetwareAvailable(Requester& requester, RequesterState& state);

}  // namespace ormiva
