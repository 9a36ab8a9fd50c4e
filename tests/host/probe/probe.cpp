#include "tests/host/probe/probe.h"

#include <mutex>

#include "foundation/error_exceptions.h"
#include "host/entry_points.h"
#include "host/interface_common.h"
#include "platform/entry.h"

namespace quib {
namespace {

class Plain : public tInterfaceCommon, public OffersServerInterface {
 public:
  using tInterfaceCommon::tInterfaceCommon;
};

class Working final : public Plain, public OffersSimpleTransactions {
 public:
  using Plain::Plain;

  tInterfaceError Initialize() override { return tInterfaceError{host().GetIntOwnParameter(1)}; }

  tInterfaceError SimpleTransaction(TSimpleTransactionInfo& info) override {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock) throw ProcessErrorException(test::kBusyCode, "Busy");
    const HostAccess access = host();
    if (access.GetHostString(info.CardCode).empty()) {
      throw ProcessErrorException(test::kNoCardCode, "No card");
    }
    const std::string order = access.GetHostString(info.XMLInfo);
    access.SetHostString(info.XMLInfo,
                         access.ExecuteXML("<HX9CMD CMD=\"CalcOrder\">" + order + "</HX9CMD>"));
    return ierOk;
  }

 private:
  std::mutex mutex_;
};

class ProbeClass final : public tInterfaceClass {
  std::unique_ptr<tInterfaceCommon> Create(int32_t number) const override {
    if (number >= test::kWorkingInstance) return std::make_unique<Working>(*this, number);
    return std::make_unique<Plain>(*this, number);
  }
};

constexpr ProbeClass kProbeClass;

}  // namespace

void OnLoad() { SetInterfaceClass(kProbeClass); }

void OnUnload() noexcept { StopHostFrame(); }

}  // namespace quib
