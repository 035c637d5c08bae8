// The debugger's list of stops, driven as its sheet and views drive it, over the target's breakpoint service.
#include "kz/scripteditor/breakpoint_service.h"
#include "kz/scripteditor/debugger.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/scripteditor/shared_ide.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// Locations as the source mapping parses them: an event of a control, and a function with its full
// signature. At adds a dot and the line number to them.
constexpr wchar_t kEvent[] = L"w_base.cb_1.clicked";
constexpr wchar_t kFunction[] = L"w_base.of_total(long al_row, string as_names[])";

// Writes down what the list tells its sheet, and refuses the lines it is given.
class Sheet : public ComObject<IQN_BreaksCB> {
public:
    // The call is written down before it is refused, so heard also holds the stops that were
    // turned away.
    HRESULT KZ_CALL OnStopAdded(PD_StopRecord* stop) override
    {
        heard.push_back(Format(L"added %d", stop->line));
        return std::ranges::count(refused, stop->line) ? E_FAIL : S_OK;
    }

    HRESULT KZ_CALL OnStopRemoved(PD_StopRecord* stop) override
    {
        heard.push_back(Format(L"removed %d", stop->line));
        return S_OK;
    }

    // COM has no call that only reads the count, so a reference is added and released again, and
    // Release gives the count as it was.
    ULONG References()
    {
        AddRef();
        return Release();
    }

    Texts heard;
    std::vector<int> refused;
};

// Keeps the target's stops before each test and puts them back afterwards, since the tests share
// one IDE and change its real breakpoint service.
class StopListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OnIde([this] {
            m_context = KZ_GetKzThis();
            QueryAs<IKZ_KZTarget>(FindService<IKZ_Target>(m_context->services))->GetBreakpointService(&m_service);
            ASSERT_NE(m_service, nullptr);
            m_service->GetStops(nullptr, nullptr, nullptr, nullptr, &m_kept);
        });
    }

    // The target's stops are as they were.
    void TearDown() override
    {
        OnIde([this] {
            m_service->ReplaceStops(nullptr, nullptr, nullptr, nullptr, &m_kept);
            m_service->SaveStops();
        });
    }

    // Runs the action within the shared IDE. The actions capture the fixture and the tests' locals
    // by reference, so they must be done before the test goes on.
    void OnIde(const std::function<void()>& action)
    {
        SharedIde().Run([&](tagThis*) { action(); });
    }

    // Turns a script and line into the handles the service works with. For kEvent and 2 it parses
    // "w_base.cb_1.clicked.2".
    PD_StopRecord At(const wchar_t* script, int line) const
    {
        PD_StopRecord place;
        TextId error = 0;
        const std::wstring location = Format(L"%s.%d", script, line);
        PD_SourceMapping_ParseLocationString(location.c_str(), &place.classHandle, &place.script, &place.line, &error,
                                             m_context->session);
        EXPECT_EQ(error, 0u) << location;
        return place;
    }

    // Goes straight to the target's service and past the list under test, so that a load has
    // something to find.
    void Store(const wchar_t* script, int line, const wchar_t* condition = nullptr) const
    {
        const PD_StopRecord place = At(script, line);
        m_service->AddStop(place.classHandle, place.script, place.line, TRUE, 0, condition, 0, m_context, TRUE);
    }

    // The target's stops as locations, with their conditions.
    Texts Stored() const
    {
        // Reads the service afresh on each call, so it shows what a save really stored. A stop
        // with a condition reads like "w_base.cb_1.clicked.3 if y = 0".
        CKZ_BreakpointList stops(m_context);
        m_service->GetStops(nullptr, nullptr, nullptr, nullptr, &stops);
        Texts found;
        CKZ_StopIterator walk(stops);
        for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
            wchar_t* text = nullptr;
            PD_SourceMapping_GetLocationString(stop->classHandle, stop->script, stop->line, &text, m_context->session);
            // The location string is handed over to the caller, and HeapBlock frees it after the
            // copy.
            found.push_back(HeapBlock<wchar_t>(text).get() + std::wstring(stop->condition ? L" if " : L"")
                            + OrEmpty(stop->condition));
        }
        return found;
    }

    bool Has(IQN_Breaks& list, const PD_StopRecord& place) const
    {
        // Starts as TRUE so that a call which leaves it unwritten cannot pass for "no stop here".
        BOOL has = TRUE;
        EXPECT_EQ(list.HasStop(&place, &has), S_OK);
        return has != FALSE;
    }

    tagThis* m_context = nullptr;
    IQN_BpService* m_service = nullptr;
    CKZ_BreakpointList m_kept{nullptr};
    ComPtr<Sheet> m_sheet = MakeCom<Sheet>();
};

TEST_F(StopListTest, TakesOverTheTargetsStopsAndGivesBackExactlyItsLocationStops)
{
    OnIde([this] {
        m_service->ReplaceStops(nullptr, nullptr, nullptr, nullptr, &m_kept);
        Store(kEvent, 2, L"x > 1");
        Store(kFunction, 1);
        ComPtr<IQN_Breaks> list;
        ASSERT_EQ(CreateQNBreaksService(m_context, nullptr, &list), S_OK);
        // Without a load the list knows no service, and saves nothing.
        list->SaveStops(0);
        EXPECT_EQ(Stored().size(), 2u);

        // The sheet is attached before the load, as it hears of the loaded stops while they are
        // added.
        list->SetCallback(m_sheet.Get());
        ASSERT_EQ(list->LoadStops(nullptr, 0), S_OK);
        // The event's stop was stored first but the function's is heard first: the order is not
        // that of storing.
        EXPECT_EQ(m_sheet->heard, (Texts{L"added 1", L"added 2"}));
        EXPECT_TRUE(Has(*list.Get(), At(kEvent, 2)));
        EXPECT_FALSE(Has(*list.Get(), At(kEvent, 3)));

        // A second stop at a place is none.
        const PD_StopRecord again = At(kEvent, 2);
        // The call still succeeds, but the sheet hears nothing, so its record stays at two
        // entries.
        EXPECT_EQ(list->AddStop(again.classHandle, again.script, 2, TRUE, 0, nullptr, 0, m_context, TRUE), S_OK);
        EXPECT_EQ(m_sheet->heard.size(), 2u);

        PD_StopRecord* watched = nullptr;
        ASSERT_EQ(list->AddVariableStop(TRUE, VariableScope::Local, L"li_count", &watched, 0, m_context), S_OK);
        ASSERT_NE(watched, nullptr);
        EXPECT_STREQ(watched->condition, L"li_count");
        EXPECT_TRUE(watched->IsVariableStop() && watched->classHandle.IsNone() && watched->script == kNoScript);
        EXPECT_EQ(watched->state, PD_StopRecord::Bound);

        list->RemoveStopAt(again.classHandle, again.script, 2);
        EXPECT_EQ(m_sheet->heard.back(), L"removed 2");
        const PD_StopRecord added = At(kEvent, 3);
        list->AddStop(added.classHandle, added.script, 3, FALSE, 2, L"y = 0", 0, m_context, TRUE);
        // Until this call the removal and the addition are known only to the list; saving carries
        // them to the target.
        ASSERT_EQ(list->SaveStops(0), S_OK);
        // The variable stop is not stored, the removed one is gone from the target, the added one stored with it.
        EXPECT_EQ(Stored(), (Texts{Format(L"%s.1", kFunction), Format(L"%s.3 if y = 0", kEvent)}));

        list->Clear(0);
        list->SetCallback(nullptr);
    });
}

// Only a shared expression that starts with "For" and a space, in that case, is passed over. "For"
// alone, "for w_base is_name" and the same heading as a local are all made into stops.
TEST_F(StopListTest, AVariableStopIsMadeOfEverythingButASharedHeading)
{
    const struct {
        VariableScope kind;
        const wchar_t* expression;
        bool made;
    } cases[] = {
        {VariableScope::Shared, L"For w_base is_name", false}, {VariableScope::Shared, L"For", true},
        {VariableScope::Shared, L"for w_base is_name", true},  {VariableScope::Local, L"For w_base is_name", true},
        {VariableScope::Shared, L"w_base::is_name", true},
    };
    OnIde([&] {
        ComPtr<IQN_Breaks> list;
        CreateQNBreaksService(m_context, nullptr, &list);
        list->SetCallback(m_sheet.Get());
        for (const auto& each : cases) {
            // Starts as a non-null value that is never followed, so the passed-over case proves
            // that the list writes null itself.
            PD_StopRecord* stop = reinterpret_cast<PD_StopRecord*>(1);
            EXPECT_EQ(list->AddVariableStop(TRUE, each.kind, each.expression, &stop, 0, m_context), S_OK);
            EXPECT_EQ(stop != nullptr, each.made) << each.expression;
        }
        // Five expressions less the one heading leave four stops, and the sheet hears only of
        // those.
        EXPECT_EQ(m_sheet->heard.size(), 4u);
        list->Clear(0);
        list->SetCallback(nullptr);
    });
}

TEST_F(StopListTest, AStopTheEngineRefusesIsNeitherKeptNorSaved)
{
    OnIde([this] {
        m_service->ReplaceStops(nullptr, nullptr, nullptr, nullptr, &m_kept);
        Store(kEvent, 2);
        Store(kEvent, 3);
        m_sheet->refused = {2, 0};
        ComPtr<IQN_Breaks> list;
        CreateQNBreaksService(m_context, nullptr, &list);
        list->SetCallback(m_sheet.Get());
        list->LoadStops(nullptr, 0);
        EXPECT_FALSE(Has(*list.Get(), At(kEvent, 2)));
        EXPECT_TRUE(Has(*list.Get(), At(kEvent, 3)));
        const PD_StopRecord refused = At(kEvent, 2);
        // The sheet's E_FAIL comes back to whoever adds the stop.
        EXPECT_EQ(list->AddStop(refused.classHandle, refused.script, 2, TRUE, 0, nullptr, 0, m_context, TRUE), E_FAIL);
        // A variable stop stays even so: its variable may be there at a later stop.
        PD_StopRecord* watched = nullptr;
        list->AddVariableStop(TRUE, VariableScope::Local, L"li_count", &watched, 0, m_context);
        EXPECT_NE(watched, nullptr);
        list->SaveStops(0);
        EXPECT_EQ(Stored(), (Texts{Format(L"%s.3", kEvent)}));

        // Clearing tells nobody, and letting go of the list lets go of the sheet.
        const Texts heard = m_sheet->heard;
        // Counted while the list still holds the sheet. The sheet is not detached by hand here, so
        // the count falls by one only if the list releases it when it goes.
        const ULONG held = m_sheet->References();
        list->Clear(0);
        list = nullptr;
        EXPECT_EQ(m_sheet->heard, heard);
        EXPECT_EQ(m_sheet->References(), held - 1);
    });
}

} // namespace
} // namespace kz::test
