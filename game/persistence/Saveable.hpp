#pragma once
// The implementation of ISaveable that every saveable class shares:
//
//   struct CashData {
//       std::int32_t amount = 0;
//       static void Describe(Engine::TypeBuilder<CashData>& type) { type.Field("amount", &CashData::amount); }
//   };
//   class Cash : public Engine::Asset, public Game::SaveLoadSystem::Saveable<Cash, CashData> {
//   public:
//       static void Describe(Engine::TypeBuilder<Cash>& type) { /* own fields */ DescribeSaveable(type); }
//       std::int32_t amount() { Registrate(); return _Data.amount; }
//   };
//
// `Data` names the record inside the class; `ID` and `_Data` are fields of
// this base, so that a destroyed object can still hand its last record to the
// save manager. Records nested in the record (a `Stat`) are listed after it:
// Saveable<MercenaryStatsTable, MercenaryStatsData, MercenaryStat>.
//
// A class with an extra step between replacing `_Data` and registering (a
// stats table raising its event) defines `void OnDataLoaded()`. A class whose
// record has limits (a speed the world can hold) defines
// `static std::string CheckData(const Data&)`: what is wrong, or empty.
#include "engine/core/Component.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/RecordJson.hpp"
#include "engine/scene/TypeBuilder.hpp"
#include "game/persistence/ISaveable.hpp"

#include <type_traits>
#include <utility>

namespace Game::SaveLoadSystem {

template <class Self, class DataRecord, class... NestedRecords> class Saveable : public ISaveable {
public:
    using Data = DataRecord;
    using Codec = Engine::RecordCodec<DataRecord, NestedRecords...>;

    std::string name() const final {
        const Self& self = static_cast<const Self&>(*this);
        if constexpr (std::is_base_of_v<Engine::Component, Self>) return self.ObjectName();
        else return self.GetName();
    }

    // Read on every read of the record (registering): parsed only when `ID`
    // differs from the text parsed last, whatever wrote it (data, a clone).
    Engine::Guid GUID() const final {
        if (ID != parsedId_) {
            parsedGuid_ = Engine::Guid::Parse(ID).value_or(Engine::Guid{});
            parsedId_ = ID;
        }
        return parsedGuid_;
    }

    void GUID(const Engine::Guid& value) final {
        if (!ID.empty()) {
            std::optional<Engine::Guid> current = Engine::Guid::Parse(ID);
            if (!current) throw GuidFormatError("ID \"" + ID + "\" of " + name() + " is not a GUID");
            if (!current->IsEmpty()) return;
        }
        ID = value.ToString();
    }

    void RegenerateGUID(const Engine::Guid& newGUID) final { ID = newGUID.ToString(); }

    std::string SaveData() final { return Codec::Write(_Data); }

    void LoadData(std::string_view data) final {
        Data record = Codec::Read(data); // throws before anything changes
        if constexpr (requires(const Data& read) { Self::CheckData(read); }) {
            if (std::string wrong = Self::CheckData(record); !wrong.empty()) throw InvalidRecordError(wrong);
        }
        _Data = std::move(record);
        if constexpr (requires(Self & self) { self.OnDataLoaded(); }) static_cast<Self&>(*this).OnDataLoaded();
        Registrate();
    }

    // Adds the fields every saveable declares after its own: `ID`, then `_Data`.
    // An `ID` in data is a GUID (all zeros: no identity yet); other text would
    // leave the object silently unsaved. An object in a scene may leave it
    // empty; an asset, being one of a kind, may not.
    static void DescribeSaveable(Engine::TypeBuilder<Self>& type) {
        type.Field("ID", &Saveable::ID,
                   [](const std::string& id) -> std::string {
                       if (Engine::Guid::Parse(id)) return "";
                       if (id.empty() && std::is_base_of_v<Engine::Component, Self>) return "";
                       return "\"" + id.substr(0, 40) + "\" is not a GUID";
                   })
            .Field("_Data", &Saveable::_Data);
    }

protected:
    Saveable() = default;
    ~Saveable() override {
        if (!detail::IsRegistered(*this)) return;
        try {
            detail::Retire(*this, Codec::Write(_Data));
        } catch (const std::exception& error) {
            Engine::Log::Error(
                std::string("############# SAVE SYSTEM: cannot keep the record of a destroyed object: ") +
                error.what());
            detail::Retire(*this, std::nullopt);
        }
    }

    void Registrate() { ISaveableRegistrator::Registrate(*this); }

    std::string ID;
    Data _Data;

private:
    mutable std::string parsedId_;
    mutable Engine::Guid parsedGuid_;
};

} // namespace Game::SaveLoadSystem
