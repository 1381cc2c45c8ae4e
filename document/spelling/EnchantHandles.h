// Owners of Enchant's broker and dictionaries. A dictionary is given back to
// the broker that made it, so it keeps that broker alive.
#pragma once

#include <enchant.h>
#include <memory>

namespace EnchantHandles {

using Broker = std::shared_ptr<EnchantBroker>;

inline Broker makeBroker()
{
    EnchantBroker* broker = enchant_broker_init();
    return broker ? Broker(broker, enchant_broker_free) : Broker();
}

class DictRelease
{
public:
    explicit DictRelease(Broker broker = {}) : m_broker(std::move(broker)) {}
    void operator()(EnchantDict* dict) const { enchant_broker_free_dict(m_broker.get(), dict); }

private:
    Broker m_broker;
};

using Dict = std::unique_ptr<EnchantDict, DictRelease>;

} // namespace EnchantHandles
