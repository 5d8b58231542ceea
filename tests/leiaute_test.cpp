// The layout of src/ against docs/layout.md: every file of src/ is listed in its room's row, every
// listed file exists, and every #include "..." follows the layers and the room rule. The rooms, their
// steps and their files are read from layout.md's own tables, so the document and this check cannot
// tell different stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One row of a layer's table: its step, its room (empty for the top of the layer's folder) and the
// files it lists (source files by their name without .h or .cpp, other files by their whole name).
struct Sala {
  int passo = 0;
  std::string nome;
  std::set<std::string> arquivos;
};

struct Leiaute {
  std::vector<std::string> camadas;                // from the bottom up
  std::map<std::string, std::vector<Sala>> salas;  // each layer's rows, in the table's order
};

std::string Aparado(const std::string& texto) {
  const auto inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

// The layers from the rule's line ("`src/platform/` <- `src/data/` <- ..."), then for each heading
// "## `src/<layer>/`..." the rows of the table under it: | step | room | what it holds | files |.
Leiaute LerLeiaute(const std::string& texto) {
  Leiaute leiaute;
  const std::regex pasta("`src/([a-z_]+)/`");
  const std::regex nomeCrase("`([^`]+)`");
  std::istringstream linhas(texto);
  std::string linha;
  std::vector<Sala>* tabela = nullptr;
  while (std::getline(linhas, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    std::smatch m;
    if (leiaute.camadas.empty() && linha.find(" <- ") != std::string::npos) {
      for (auto it = std::sregex_iterator(linha.begin(), linha.end(), pasta); it != std::sregex_iterator(); ++it)
        leiaute.camadas.push_back((*it)[1]);
    } else if (linha.rfind("## ", 0) == 0) {
      tabela = std::regex_search(linha, m, pasta) && m.position(0) == 3 ? &leiaute.salas[m[1]] : nullptr;
    } else if (tabela && linha.rfind("|", 0) == 0) {
      std::vector<std::string> celulas;
      std::istringstream partes(linha.substr(1));
      for (std::string celula; std::getline(partes, celula, '|');) celulas.push_back(Aparado(celula));
      if (celulas.size() != 4 || celulas[0] == "step" || celulas[0].rfind("---", 0) == 0) continue;
      Sala sala;
      sala.passo = std::stoi(celulas[0]);
      if (celulas[1] != "(top)") sala.nome = std::regex_replace(celulas[1], std::regex("[`/]"), "");
      for (auto it = std::sregex_iterator(celulas[3].begin(), celulas[3].end(), nomeCrase);
           it != std::sregex_iterator(); ++it)
        sala.arquivos.insert((*it)[1]);
      tabela->push_back(sala);
    }
  }
  return leiaute;
}

// A path of src/ ("service/impressao/thread_impressao.cpp") cut into its layer, its room (empty at
// the top of the layer's folder) and the name its row lists it by.
struct Lugar {
  std::string camada, sala, nome;
};

Lugar LugarDe(const std::string& caminho) {
  const fs::path p(caminho);
  Lugar lugar;
  auto parte = p.begin();
  lugar.camada = parte->string();
  if (std::distance(p.begin(), p.end()) > 2) lugar.sala = (++parte)->string();
  const std::string extensao = p.extension().string();
  lugar.nome = extensao == ".h" || extensao == ".cpp" ? p.stem().string() : p.filename().string();
  return lugar;
}

std::optional<int> IndiceCamada(const Leiaute& leiaute, const std::string& camada) {
  for (size_t i = 0; i < leiaute.camadas.size(); ++i)
    if (leiaute.camadas[i] == camada) return static_cast<int>(i);
  return std::nullopt;
}

// The row of the layer's table that lists the file, or none.
const Sala* SalaDe(const Leiaute& leiaute, const Lugar& lugar) {
  const auto tabela = leiaute.salas.find(lugar.camada);
  if (tabela == leiaute.salas.end()) return nullptr;
  for (const Sala& sala : tabela->second)
    if (sala.nome == lugar.sala && sala.arquivos.count(lugar.nome)) return &sala;
  return nullptr;
}

std::string NomeSala(const Sala& sala) { return sala.nome.empty() ? "(top)" : sala.nome + "/"; }

// Why layout.md's rule forbids `arquivo` to include `incluido` (both paths from src/); empty when it
// allows it. A file uses the layers below its own, the files of its own row and those of the rows of
// later steps, never a row of an earlier step nor another row of its own step.
std::string Julgar(const Leiaute& leiaute, const std::string& arquivo, const std::string& incluido) {
  const Lugar de = LugarDe(arquivo), para = LugarDe(incluido);
  const auto camadaDe = IndiceCamada(leiaute, de.camada), camadaPara = IndiceCamada(leiaute, para.camada);
  if (!camadaDe) return "the file lies in no layer";
  if (!camadaPara) return "the included file lies in no layer";
  if (*camadaPara > *camadaDe) return "src/" + para.camada + "/ is a layer above src/" + de.camada + "/";
  if (*camadaPara < *camadaDe) return {};
  const Sala* salaDe = SalaDe(leiaute, de);
  const Sala* salaPara = SalaDe(leiaute, para);
  if (!salaDe) return "the file is in no row of its layer's table";
  if (!salaPara) return "the included file is in no row of its layer's table";
  if (salaDe == salaPara || salaPara->passo > salaDe->passo) return {};
  if (salaPara->passo < salaDe->passo)
    return NomeSala(*salaPara) + " (step " + std::to_string(salaPara->passo) + ") is listed before " +
           NomeSala(*salaDe) + " (step " + std::to_string(salaDe->passo) + ")";
  return NomeSala(*salaPara) + " is another room of step " + std::to_string(salaDe->passo);
}

std::string LerTexto(const fs::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  std::ostringstream texto;
  texto << arquivo.rdbuf();
  return texto.str();
}

const fs::path kFontes = fs::path(QUORIN_SOURCE_DIR) / "src";

Leiaute LeiauteDoProjeto() { return LerLeiaute(LerTexto(fs::path(QUORIN_SOURCE_DIR) / "docs/layout.md")); }

// The files of src/ that belong to a layer, as paths from src/ (src/CMakeLists.txt builds them all
// and belongs to none).
std::vector<std::string> ArquivosDasCamadas() {
  std::vector<std::string> arquivos;
  for (const auto& entrada : fs::recursive_directory_iterator(kFontes)) {
    if (!entrada.is_regular_file()) continue;
    const std::string caminho = fs::relative(entrada.path(), kFontes).generic_string();
    if (caminho != "CMakeLists.txt") arquivos.push_back(caminho);
  }
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

// A small layout of two layers, the upper one with an entry, two rooms of one step, a later room
// and what every room shares.
const char* const kLeiauteExemplo = R"(# Where the code lives

`src/baixa/` <- `src/alta/`, links only downward.

## `src/baixa/`: the lower layer

| step | room | what it holds | files |
|---|---|---|---|
| 1 | (top) | everything | `base` |

## `src/alta/`: the upper layer

| step | room | what it holds | files |
|---|---|---|---|
| 1 | (top) | the entry | `main` |
| 2 | `um/` | the first room | `u1`, `u2` |
| 2 | `dois/` | its neighbour | `d` |
| 3 | `tres/` | a later step | `t` |
| 4 | (top) | what every room shares | `comum`, `comum_dois` |
)";

TEST(Leiaute, TheRuleOfTheRooms) {
  const Leiaute leiaute = LerLeiaute(kLeiauteExemplo);
  struct Caso {
    const char* arquivo;
    const char* incluido;
    const char* porque;  // empty: allowed
  };
  const Caso casos[] = {
      {"alta/um/u1.cpp", "alta/um/u1.h", ""},
      {"alta/um/u1.cpp", "alta/um/u2.h", ""},
      {"alta/um/u1.cpp", "alta/tres/t.h", ""},
      {"alta/um/u1.cpp", "alta/comum.h", ""},
      {"alta/comum.cpp", "alta/comum_dois.h", ""},
      {"alta/main.cpp", "alta/dois/d.h", ""},
      {"alta/main.cpp", "alta/comum.h", ""},
      {"alta/um/u1.cpp", "baixa/base.h", ""},
      {"alta/comum.cpp", "baixa/base.h", ""},
      {"baixa/base.cpp", "alta/comum.h", "src/alta/ is a layer above src/baixa/"},
      {"alta/tres/t.cpp", "alta/um/u1.h", "um/ (step 2) is listed before tres/ (step 3)"},
      {"alta/um/u1.cpp", "alta/dois/d.h", "dois/ is another room of step 2"},
      {"alta/dois/d.cpp", "alta/um/u2.h", "um/ is another room of step 2"},
      {"alta/comum.cpp", "alta/tres/t.h", "tres/ (step 3) is listed before (top) (step 4)"},
      {"alta/um/u1.cpp", "alta/main.h", "(top) (step 1) is listed before um/ (step 2)"},
      {"alta/um/u9.cpp", "alta/um/u1.h", "the file is in no row of its layer's table"},
      {"alta/um/u1.cpp", "alta/outra/x.h", "the included file is in no row of its layer's table"},
      {"alta/um/u1.cpp", "QString", "the included file lies in no layer"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Julgar(leiaute, c.arquivo, c.incluido), c.porque) << c.arquivo << " <- " << c.incluido;
}

TEST(Leiaute, TheTablesListEveryFileOfSrcInItsRoom) {
  Leiaute leiaute = LeiauteDoProjeto();
  // Each layer of the rule has its table: the steps in order, the top of the folder only as the entry
  // (first) and as what the rooms share (last).
  ASSERT_FALSE(leiaute.camadas.empty()) << "docs/layout.md names no layers";
  for (const std::string& camada : leiaute.camadas) {
    const auto& salas = leiaute.salas[camada];
    EXPECT_FALSE(salas.empty()) << "docs/layout.md has no table for src/" << camada << "/";
    for (size_t i = 0; i < salas.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(salas[i].passo, salas[i - 1].passo) << "src/" << camada << "/: " << NomeSala(salas[i]);
      }
      if (salas[i].nome.empty()) {
        EXPECT_TRUE(i == 0 || i + 1 == salas.size()) << "src/" << camada << "/: a (top) row in the middle";
      }
    }
  }

  std::set<std::tuple<std::string, std::string, std::string>> existentes;
  for (const std::string& caminho : ArquivosDasCamadas()) {
    const Lugar lugar = LugarDe(caminho);
    existentes.insert({lugar.camada, lugar.sala, lugar.nome});
    if (!IndiceCamada(leiaute, lugar.camada)) {
      ADD_FAILURE() << "src/" << caminho << " lies in no layer";
    } else if (!SalaDe(leiaute, lugar)) {
      ADD_FAILURE() << "src/" << caminho << " is not listed in docs/layout.md";
    }
  }
  for (const auto& [camada, salas] : leiaute.salas)
    for (const Sala& sala : salas)
      for (const std::string& nome : sala.arquivos)
        if (!existentes.count({camada, sala.nome, nome})) {
          ADD_FAILURE() << "docs/layout.md lists " << nome << " in src/" << camada << "/" << sala.nome
                        << (sala.nome.empty() ? "" : "/") << ", where no such file is";
        }
}

TEST(Leiaute, EveryIncludeOfSrcFollowsTheRule) {
  const Leiaute leiaute = LeiauteDoProjeto();
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const std::string& caminho : ArquivosDasCamadas()) {
    const std::string extensao = fs::path(caminho).extension().string();
    if (extensao != ".h" && extensao != ".cpp") continue;
    std::istringstream linhas(LerTexto(kFontes / caminho));
    int numero = 0;
    for (std::string linha; std::getline(linhas, linha);) {
      ++numero;
      std::smatch m;
      if (!std::regex_search(linha, m, include)) continue;
      const std::string incluido = m[1];
      std::string porque;
      if (!fs::is_regular_file(kFontes / incluido))
        porque = "names no file of src/ (includes name the path from src/)";
      else
        porque = Julgar(leiaute, caminho, incluido);
      if (!porque.empty()) {
        ADD_FAILURE() << "src/" << caminho << ":" << numero << ": #include \"" << incluido << "\": " << porque;
      }
    }
  }
}

}  // namespace
