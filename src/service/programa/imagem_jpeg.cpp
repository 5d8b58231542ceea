#include "service/programa/imagem_jpeg.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErroJpeg {
  jpeg_error_mgr padrao;
  std::jmp_buf retorno;
};

void SairComErro(j_common_ptr info) { std::longjmp(reinterpret_cast<ErroJpeg*>(info->err)->retorno, 1); }

void SemMensagem(j_common_ptr) {}

}  // namespace

QImage DecodificarJpeg(const QByteArray& jpeg) {
  if (jpeg.isEmpty()) return {};
  jpeg_decompress_struct info{};
  ErroJpeg erro{};
  info.err = jpeg_std_error(&erro.padrao);
  erro.padrao.error_exit = SairComErro;
  erro.padrao.output_message = SemMensagem;
  // Only plain data lives across the jump: the image is made after the header is read and kept
  // in a pointer-free form until the end.
  QImage* volatile imagem = nullptr;
  if (setjmp(erro.retorno)) {
    delete imagem;
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  imagem = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW linha = imagem->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &linha, 1);
  }
  jpeg_finish_decompress(&info);
  // A cut or damaged file is decoded with made-up parts and a warning: it counts as no picture.
  const bool danificada = erro.padrao.num_warnings > 0;
  jpeg_destroy_decompress(&info);
  QImage resultado = danificada ? QImage() : std::move(*imagem);
  delete imagem;
  return resultado;
}

QImage CarregarJpeg(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return DecodificarJpeg(f.readAll());
}
