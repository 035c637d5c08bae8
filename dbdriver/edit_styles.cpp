// Display formats, validation rules and edit styles of the product's attribute tables: read whole into hash tables
// keyed by name (requests 89, 90, 215), and a style saved or deleted (requests 217, 218).

#include "dbdriver/driver.h"

#include "kz/database/edit_styles.h"
#include "kz/database/request_codes.h"
#include "kz/shared/hash_table.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>

namespace kz::qvj {

using namespace db;

namespace {

constexpr int kBuckets = 259;

std::wstring Table(const tagDBRequest* request, const wchar_t* name)
{
    return CatalogOwner(request) + L"." + name;
}

std::wstring TrimmedEnd(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

struct Reading {
    tagDBRequest* request;
    HashTable* table;
    int code;
};

void AddRow(void* context, const std::wstring* values, const bool* nulls)
{
    auto* reading = static_cast<Reading*>(context);
    Heap* heap = reading->request->heap;
    auto* line = static_cast<tagDBEditStyleLine*>(shr_MemAlloc(heap, sizeof(tagDBEditStyleLine)));
    std::memset(line, 0, sizeof *line);
    line->name = shr_StrDup(heap, TrimmedEnd(values[0].substr(0, 254)).c_str());
    // A text that is missing, empty or begins with a blank counts as none.
    const std::wstring text = nulls[1] || values[1].empty() || values[1][0] == L' ' ? std::wstring() : values[1];
    line->text = shr_StrDup(heap, text.c_str());
    line->type = static_cast<int32_t>(_wtoi(values[2].c_str()));
    line->counter = static_cast<int32_t>(_wtoi(values[3].c_str()));
    // An edit style's work text is of fixed width here: its padding is not part of the text.
    const bool third = reading->code != req::DisplayFormats && !nulls[4] && !values[4].empty();
    const std::wstring work = !third                             ? std::wstring()
                              : reading->code == req::EditStyles ? TrimmedEnd(values[4])
                                                                 : values[4];
    line->work = shr_StrDup(heap, work.c_str());
    if (reading->code == req::EditStyles) {
        line->sequence = static_cast<int16_t>(_wtoi(values[5].c_str()));
        line->flag = static_cast<int32_t>(_wtoi(values[6].c_str()));
    }
    shr_HashInsert(reading->table, line);
}

} // namespace

void ReadEditStyleTable(tagDBRequest* request)
{
    const int code = request->requestCode;
    std::wstring query;
    int columns = 0;
    if (code == req::DisplayFormats) {
        query = L"select kzf_name, kzf_frmt, kzf_type, kzf_cntr from " + Table(request, L"kzcatfmt") + L" ";
        columns = 4;
    } else if (code == req::ValidationRules) {
        query = L"select kzv_name, kzv_vald, kzv_type, kzv_cntr, kzv_msg from " + Table(request, L"kzcatvld") + L" ";
        columns = 5;
    } else {
        query = L"select kze_name, kze_edit, kze_type, kze_cntr, kze_work, kze_seqn, kze_flag from "
                + Table(request, L"kzcatedt") + L" order by kze_name, kze_seqn ";
        columns = 7;
    }
    if (!request->clientConnection) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    HashTable* table = shr_HashCreate(request->heap, kBuckets, EditStyleKey,
                                      code == req::EditStyles ? hash_keys::Repeated : hash_keys::Unique);
    request->result = reinterpret_cast<intptr_t>(table);
    Reading reading{request, table, code};
    QueryRows(request, query, columns, AddRow, &reading);
    request->result = reinterpret_cast<intptr_t>(table);
}

namespace {

// Runs each statement whatever happened to the one before; the first failure is the one reported. An update that
// matches no row (another saved the style meanwhile) is a failure too.
class StatementRun {
public:
    explicit StatementRun(tagDBRequest* request) : m_request(request) {}

    void Run(const std::wstring& text, bool mustChangeARow = false)
    {
        if (m_request->connection)
            m_request->connection->rowCount = -1;
        m_request->errorCode = 0;
        m_request->messageText[0] = 0;
        ExecuteNonSelect(m_request, text);
        if (!m_request->errorCode && mustChangeARow && m_request->connection && m_request->connection->rowCount == 0)
            Fail(m_request, L"The edit style was changed by another user since it was read.");
        if (m_request->errorCode && !m_code) {
            m_code = m_request->errorCode;
            m_message = m_request->messageText;
        }
    }

    ~StatementRun()
    {
        m_request->errorCode = m_code;
        CopyText(m_request->messageText, m_message);
    }

private:
    tagDBRequest* m_request;
    int m_code = 0;
    std::wstring m_message;
};

} // namespace

void SaveEditStyle(tagDBRequest* request)
{
    auto* lines = reinterpret_cast<ItemList*>(request->data);
    auto* stored = static_cast<HashTable*>(request->editStyles);
    const std::wstring table = Table(request, L"kzcatedt");
    StatementRun run(request);
    const tagDBEditStyleLine* row = nullptr;
    bool first = true;
    std::wstring lastName;
    for (void* item = shr_ListFirst(lines); item; item = shr_ListNext(lines)) {
        auto* line = static_cast<tagDBEditStyleLine*>(item);
        lastName = OrEmpty(line->name);
        if (line->counter == 0) {
            if (first) {
                row = static_cast<const tagDBEditStyleLine*>(shr_HashFind(stored, line->name));
                first = false;
            } else if (row) {
                row = static_cast<const tagDBEditStyleLine*>(shr_HashFindNext(stored, line->name));
            }
        }
        if (row) {
            const int32_t counter = row->counter + 1;
            run.Run(L"update " + table + L" set kze_edit = " + QuoteText(OrEmpty(line->text))
                        + Format(L", kze_type =  %u , kze_cntr = %lu , kze_flag = %ld , kze_work = ",
                                 static_cast<unsigned>(line->type), static_cast<unsigned long>(counter),
                                 static_cast<long>(line->flag))
                        + QuoteText(OrEmpty(line->work)) + L" where kze_name = " + QuoteText(OrEmpty(row->name))
                        + Format(L" and  kze_cntr =  %lu  and  kze_seqn =  %u ",
                                 static_cast<unsigned long>(row->counter), static_cast<unsigned>(row->sequence)),
                    true);
            line->counter = counter;
        } else {
            run.Run(L"insert into " + table + L" values(" + QuoteText(OrEmpty(line->name)) + L", "
                    + QuoteText(OrEmpty(line->text))
                    + Format(L", %u, %lu, %u, %ld, ", static_cast<unsigned>(line->type),
                             static_cast<unsigned long>(line->counter), static_cast<unsigned>(line->sequence),
                             static_cast<long>(line->flag))
                    + QuoteText(OrEmpty(line->work)) + L" )");
        }
    }
    // The stored rows beyond the last line go.
    while (row) {
        row = static_cast<const tagDBEditStyleLine*>(shr_HashFindNext(stored, lastName.c_str()));
        if (row)
            run.Run(L"delete from " + table + L" where kze_name = " + QuoteText(OrEmpty(row->name))
                    + Format(L" and  kze_cntr = %lu  and kze_seqn = %u ", static_cast<unsigned long>(row->counter),
                             static_cast<unsigned>(row->sequence)));
    }
}

void DeleteEditStyle(tagDBRequest* request)
{
    request->errorCode = 0;
    ExecuteNonSelect(request, L"delete from " + Table(request, L"kzcatedt") + L" where kze_name = "
                                  + QuoteText(OrEmpty(request->statementText)));
}

} // namespace kz::qvj
