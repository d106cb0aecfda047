// rovodivur.Dictionary: a loaded dictionary of either generation with its plain-value view.
// The library objects are owned here; messages are decoded and encoded against them with the
// GIL released, so a lock keeps a mapper from being loaded while another thread reads them.
#ifndef ROVODIVUR_PYTHON_DICTIONARY_H
#define ROVODIVUR_PYTHON_DICTIONARY_H

#include <pybind11/pybind11.h>

#include <shared_mutex>

#include "DictLoad.h"
#include "DictModel.h"

namespace pymodule {

class Dictionary {
public:
    explicit Dictionary(model::LoadedDict dict);
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    const model::LoadedDict& Loaded() const { return m_dict; }
    const model::DictModel& Model() const { return m_model; }
    unsigned UserCodePage() const { return m_model.userCodePage; }
    bool IsIx() const { return m_dict.ix != nullptr; }

    // Held shared while a message is read or written with the dictionary, exclusively while
    // it changes.
    std::shared_mutex& Lock() const { return m_lock; }

    void LoadMapper(const std::string& path);

private:
    model::LoadedDict m_dict;
    model::DictModel m_model;
    mutable std::shared_mutex m_lock;
};

void AddDictionary(pybind11::module_& m);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_DICTIONARY_H
