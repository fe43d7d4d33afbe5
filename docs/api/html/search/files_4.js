var searchData=
[
  ['profile_2eh_0',['Profile.h',['../Profile_8h.html',1,'']]],
  ['profiledata_2eh_1',['ProfileData.h',['../ProfileData_8h.html',1,'']]]
];
