/*
 * Checks how services are found through a service table, how selection events reach subscribers
 * and how the undo service groups, replays and combines steps. Listeners append letters to a
 * shared string, so the order of delivery can be read from it. The undo tests use two kinds of
 * step, Typed and Setting, which change plain variables that are compared after Undo and Redo.
 * UndoGroup and UndoSuspension work for as long as their objects live, so the blocks and the ends
 * of statements in the tests decide what is recorded together.
 */
#include "kz/devservices/projects.h"
#include "kz/devservices/selection.h"
#include "kz/devservices/undo.h"
#include "kz/shared/service_table.h"
#include "support/com_object.h"
#include "support/string_ptr.h"

#include <gtest/gtest.h>

#include <functional>

namespace kz {
namespace {

struct Listener : ComObject<IKZ_Subscriber> {
    explicit Listener(std::function<LONG()> heard) : onEvent(std::move(heard)) {}
    // The function's result goes out through answer, and the call itself reports S_OK whatever the
    // answer is. The pointer is written without a check, so a caller has to supply one.
    HRESULT KZ_CALL Notify(EventCode, void*, LONG* answer) override { return *answer = onEvent(), S_OK; }
    std::function<LONG()> onEvent;
};

// The project service is made for the table's context; any other id is the table's own registration.
TEST(DevelopmentServices, QueryServiceMakesTheProjectServiceAndAsksTheTableForTheRest)
{
    ComPtr<IKZ_ServiceTable> table;
    ASSERT_EQ(shr_ServiceTableCreate(table.GetAddressOf()), S_OK);
    ComPtr<ISelectionService> selection;
    ASSERT_EQ(dev_CreateSelectionService(&selection), S_OK);
    ASSERT_EQ(table->Register(__uuidof(ISelectionService), selection.Get()), S_OK);

    ComPtr<ISelectionService> found;
    EXPECT_EQ(
        dev_QueryService(table.Get(), __uuidof(ISelectionService), reinterpret_cast<void**>(found.GetAddressOf())),
        S_OK);
    // The lookup has to give the registered object itself, not another one of the same kind.
    EXPECT_EQ(found.Get(), selection.Get());
    ComPtr<IUndoService> absent;
    // A selection service is registered but no undo service, so this lookup has to fail and leave
    // the pointer null.
    EXPECT_TRUE(
        FAILED(dev_QueryService(table.Get(), __uuidof(IUndoService), reinterpret_cast<void**>(absent.GetAddressOf()))));
    EXPECT_EQ(absent.Get(), nullptr);
    // Without a context to build in there is no project service, and none is pretended.
    ComPtr<IKZ_ComponentBuilder> builder;
    EXPECT_TRUE(FAILED(
        dev_QueryService(table.Get(), IID_IKZ_ComponentBuilder, reinterpret_cast<void**>(builder.GetAddressOf()))));
    EXPECT_EQ(builder.Get(), nullptr);
    // A null table has its own exact result, while the lookups above may fail with any code.
    EXPECT_EQ(dev_QueryService(nullptr, IID_IKZ_ComponentBuilder, reinterpret_cast<void**>(builder.GetAddressOf())),
              E_INVALIDARG);
}

TEST(SelectionService, AnEventSkipsItsSenderAndThoseWhoLeftAndStopsAtTheFirstAnswer)
{
    ComPtr<ISelectionService> service;
    dev_CreateSelectionService(&service);
    std::string heard;
    // The comma expressions end in 0, which counts as no answer, so delivery goes on to the next
    // listener.
    Listener sender([&] { return heard += 's', 0; }), leaver([&] { return heard += 'l', 0; });
    // Unsubscribes another listener in the middle of a delivery, just before that listener's turn,
    // so the service must cope with its list changing while it walks it.
    Listener remover([&] { return heard += 'r', service->Unsubscribe(&leaver), 0; });
    Listener answerer([&] { return heard += 'a', 7; }), last([&] { return heard += 'z', 0; });
    for (Listener* listener : {&sender, &remover, &leaver, &answerer, &last})
        service->Subscribe(listener);

    // The sender is passed over, remover adds r and takes leaver out, answerer adds a and returns
    // 7, and last is not reached. That leaves "ra" and the answer 7.
    EXPECT_EQ(Publish(*service.Get(), &sender, event::BeforeSave), 7);
    EXPECT_EQ(heard, "ra");
}

// Appends a letter to a text. As real items do, it records itself whenever it does so.
class Typed : public ComObject<IKZ_Undo> {
public:
    Typed(IUndoService& undo, std::string& text, char letter) : m_undo(undo), m_text(text), m_letter(letter) {}
    // Fails when the text does not end in this step's letter, which lets a test provoke a failed
    // undo.
    HRESULT KZ_CALL Undo() override { return m_text.ends_with(m_letter) ? (m_text.pop_back(), S_OK) : E_FAIL; }
    // Calls Add even when the service itself is replaying the step. The service must not count
    // that as a new step, or one Redo would leave extra steps to undo.
    HRESULT KZ_CALL Redo() override { return m_text += m_letter, m_undo.Add(this); }
    HRESULT KZ_CALL GetDescription(IKZ_String** description) override { return shr_StrObjCreate(L"Key", description); }

private:
    IUndoService& m_undo;
    std::string& m_text;
    char m_letter;
};

struct UndoService : testing::Test {
    UndoService() { dev_CreateUndoService(&undo); }
    // Does the typing through Redo, which changes the text and records the step in one call.
    void Type(char letter) { MakeCom<Typed>(*undo.Get(), text, letter)->Redo(); }

    // Declared before the service and so destroyed after it, because steps that the service still
    // holds refer to this text.
    std::string text;
    ComPtr<IUndoService> undo;
};

TEST_F(UndoService, NestedGroupsAreOneStepNamedByTheOutermost)
{
    Type('a');
    {
        // Both groups close at the end of the block, the inner one first, so b and c become one
        // step under the outer name.
        const UndoGroup outer(*undo.Get(), L"Word");
        Type('b');
        const UndoGroup inner(*undo.Get(), L"Syllable");
        Type('c');
    }
    // This group is a temporary that closes at once with nothing in it. It must leave no step, or
    // the item read next would not be Word.
    UndoGroup(*undo.Get(), L"Empty");

    ComPtr<IKZ_Undo> step;
    KZStringPtr description;
    ASSERT_EQ(undo->GetUndoItem(&step), S_OK);
    step->GetDescription(description.Out());
    EXPECT_EQ(description.ToString(), L"Word");
    undo->Undo();
    EXPECT_EQ(text, "a");
    undo->Redo();
    EXPECT_EQ(text, "abc");
    undo->Undo();
    undo->Undo();
    EXPECT_EQ(text, "");
    // Having nothing left to undo is reported as S_FALSE, which is a success code and not an
    // error.
    EXPECT_EQ(undo->Undo(), S_FALSE);
}

TEST_F(UndoService, ANewStepEndsRedoAndAFailedStepStays)
{
    Type('a');
    undo->Undo();
    Type('b');
    EXPECT_EQ(undo->Redo(), S_FALSE);
    {
        // While this object lives, c goes into the text without a step, so the text becomes "bc"
        // and the newest step is still b.
        const UndoSuspension unrecorded(*undo.Get());
        Type('c');
    }
    // Step b finds c at the end and fails. It has to stay on the list, because the same step
    // succeeds once c has been taken away by hand.
    EXPECT_EQ(undo->Undo(), E_FAIL);
    text.pop_back();
    EXPECT_EQ(undo->Undo(), S_OK);
    EXPECT_EQ(text, "");
}

// Sets a value; a later setting of the same value combines into it.
class Setting : public ComObject<IKZ_Undo, IKZ_UndoCombine> {
public:
    Setting(int& target, int from, int to) : m_target(target), m_from(from), m_to(to) {}
    HRESULT KZ_CALL Undo() override { return m_target = m_from, S_OK; }
    HRESULT KZ_CALL Redo() override { return m_target = m_to, S_OK; }
    HRESULT KZ_CALL GetDescription(IKZ_String** description) override { return shr_StrObjCreate(L"Set", description); }
    HRESULT KZ_CALL CanCombine(IKZ_UndoCombine* later, BOOL* can) override
    {
        // The cast is valid because the steps these tests combine are all Settings. Comparing
        // addresses tells settings of one variable from those of another with an equal value.
        return *can = &static_cast<Setting*>(later)->m_target == &m_target, S_OK;
    }
    // Keeps its own m_from and takes over the later m_to, so 0 to 1, 1 to 2 and 2 to 3 end up as
    // one step from 0 to 3.
    HRESULT KZ_CALL Combine(IKZ_UndoCombine* later) override { return m_to = static_cast<Setting*>(later)->m_to, S_OK; }
    HRESULT KZ_CALL GetKind(GUID* kind) override { return *kind = GUID{}, S_OK; }

private:
    int& m_target;
    int m_from;
    int m_to;
};

// As the properties view records a value: a group round it.
TEST_F(UndoService, ARunOfSettingsInGroupsOfOneIsOneStep)
{
    int value = 0, other = 0;
    const auto set = [&](int& target, int to, bool withOther = false) {
        const UndoGroup group(*undo.Get(), L"Change");
        // exchange makes the change and yields the old value for the step, so the variable is
        // already set when the step is recorded.
        undo->Add(MakeCom<Setting>(target, std::exchange(target, to), to).Get());
        if (withOther)
            undo->Add(MakeCom<Setting>(other, std::exchange(other, 1), 1).Get());
    };
    set(value, 1);
    set(value, 2);
    set(value, 3);
    undo->Undo();
    EXPECT_EQ(value, 0);
    undo->Redo();
    EXPECT_EQ(value, 3);

    // A group of two ends the run, and so does an emptied history.
    set(value, 4, true);
    set(value, 5);
    // The group that set 4 also held a step for other, so 5 did not combine with it and one undo
    // goes back to 4 only.
    undo->Undo();
    EXPECT_EQ(value, 4);
    undo->Redo();
    set(value, 6);
    // The step recorded next must not combine with one from before the clearing, so undoing 7
    // gives 6.
    undo->Clear();
    set(value, 7);
    undo->Undo();
    EXPECT_EQ(value, 6);
}

} // namespace
} // namespace kz
