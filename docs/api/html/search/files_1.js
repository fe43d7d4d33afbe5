var searchData=
[
  ['export_2eh_0',['Export.h',['../Export_8h.html',1,'']]]
];
