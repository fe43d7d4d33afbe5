var searchData=
[
  ['io_2eh_0',['IO.h',['../IO_8h.html',1,'']]]
];
